#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "network/requests/IRequestController.h"
#include "network/requests/LumivaRequestConnection.h"
#include "platform/net/Uri.h"

namespace LumivaPro::Network {

// URL builders of the AI service, the backend's stickers, templates, settings and uploads, and
// the sign-in providers' user information (same rules as LumivaRequestConnection). The base-URL
// builders answer the configured address of a host; one that is not configured fails with an
// invalid-operation error, so nothing is sent to an empty address.
class LumivaRequestUrlConstructor final {
 public:
  static constexpr std::string_view LumivaOffsetKey = LumivaRequestConnection::LumivaOffsetKey;
  static constexpr std::string_view LumivaPageSizeKey = LumivaRequestConnection::LumivaPageSizeKey;
  static constexpr std::string_view LumivaPhotoOffsetKey = LumivaRequestConnection::LumivaPhotoOffsetKey;
  static constexpr std::string_view LumivaPhotoPageSizeKey = LumivaRequestConnection::LumivaPhotoPageSizeKey;

  // ---- the AI image service ----
  static Platform::Net::Uri GetAIBaseUrl(IRequestController& controller);
  static std::string GetMagicUrl(IRequestController& controller);
  static std::string GetPhotoForMagicUrl(IRequestController& controller);
  static std::string GetPhoto(IRequestController& controller);
  static std::string GetMattingUrl(IRequestController& controller);
  static std::string GetSketchUrl(IRequestController& controller);

  // ---- the backend ----
  static std::string GetUploadImageToLumivaUrl(IRequestController& controller);
  static std::string GetUploadStickerToLumivaUrl(IRequestController& controller);
  static std::string GetUserStikersUrl(IRequestController& controller);
  static std::string GetStreamsUrl(IRequestController& controller);
  static std::string GetSettingsUrl(IRequestController& controller);
  // Drops an empty "q" from the controller's own properties first; "q" must be there.
  static std::string GetSearchCardsUrl(IRequestController& controller);
  static std::string GetTextTemplatesUrl(IRequestController& controller);
  // "/templates/{id}": the id is the one key of the properties, with an empty value.
  static std::string GetTextTemplateItemUrl(IRequestController& controller);
  static std::string GetCurrentTemplate(IRequestController& controller) { return GetTextTemplateItemUrl(controller); }
  static std::string GetStickerOrTextTemplate(IRequestController& controller);
  static std::string GetSearchTemplatesUrl(IRequestController& controller);
  static std::string GetAllSizesTemplatesUrl(IRequestController& controller);
  static std::string GetDepositPhotosUrl(IRequestController& controller);
  static std::string GetUnsplashPhotosUrl(IRequestController& controller);
  // The whole address of the collage grids on the content delivery network.
  static std::string GetCollageGridsUrl(IRequestController& controller);
  static std::string GetUpdateUserUrl(IRequestController& controller);

  // ---- the sign-in providers ----
  static Platform::Net::Uri GetFacebookBaseUrl(IRequestController& controller);
  static std::string GetFacebookUserInfoUrl(IRequestController& controller);
  static Platform::Net::Uri GetGoogleBaseUrl(IRequestController& controller);
  static std::string GetGoogleUserinfoUrl(IRequestController& controller);
  static Platform::Net::Uri GetLiveBaseUrl(IRequestController& controller);
  static std::string GetLiveUserInfoUrl(IRequestController& controller);

  // Whole seconds from 1 January 2000, 00:00 local time, to now (local time).
  static std::int64_t TimeStamp();

  // ---- paths of the backend that no screen requests ----
  static std::string GetLocationForActionable(IRequestController& controller);
  static std::string GetActionableExploreUrl(IRequestController& controller);
  static std::string GetReportPhotoUrl(IRequestController& controller);
  static std::string GetPhotoToStreamAdderUrl(IRequestController& controller);
  static std::string GetPhotosStream(IRequestController& controller);
  static std::string GetUserPhotosUrl(IRequestController& controller);
  static std::string GetLiveFolderUrl(IRequestController& controller);
  static std::string GetSearchPhotosCard(IRequestController& controller);
  static std::string GetMFPhotos(IRequestController& controller);
  static std::string GetLocationBasedPhotos(IRequestController& controller);
  static std::string GetPopularPhotosUrl(IRequestController& controller);
  static std::string GetPhotoRepostsUrl(IRequestController& controller);
  static std::string GetPhotosSimilarUrl(IRequestController& controller);
  static std::string GetPhotosForksUrl(IRequestController& controller);
  static std::string GetPhotosRelationsCountUrl(IRequestController& controller);
  static std::string GetPhotosRelationsUrl(IRequestController& controller);
  static std::string GetPhotosOriginalsUrl(IRequestController& controller);
  static std::string GetPhotoLikesUrl(IRequestController& controller);
  static std::string GetPhotosByType(IRequestController& controller);
  static std::string GetPhotInfoUrl(IRequestController& controller);
  static std::string GetFollowingHashtags(IRequestController& controller);
};

}  // namespace LumivaPro::Network
