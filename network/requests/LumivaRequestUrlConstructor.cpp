/*
 * Turns a controller's properties into the relative path, or for some builders the base or whole
 * address, of a request. Small helpers do the shared work: R insists on a property map, the Id and
 * Sid helpers place an identifier in the path, and WithQuery appends the encoded map. Base
 * addresses come from the configuration through Setting, which throws before an empty one can be
 * used. The builders read the map at the moment of the call and one of them changes it, so the
 * properties must be complete before a builder runs.
 */
#include "network/requests/LumivaRequestUrlConstructor.h"

#include <ctime>

#include "network/accounts/IAccountState.h"
#include "network/requests/NetworkConstKeys.h"
#include "network/requests/UrlText.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/AppConfig.h"
#include "platform/storage/ConfigKeys.h"
#include "platform/threading/Clock.h"

namespace LumivaPro::Network {

using Keys = NetworkConstKeys;
using Platform::Net::Uri;
namespace ConfigKeys = Platform::Storage::ConfigKeys;

namespace {

// 2000-01-01 00:00:00 as seconds of the Unix epoch.
constexpr std::int64_t Year2000 = 946684800;
// The place the location search is made near.
constexpr std::string_view SearchNear = "40.7128,-74.0060";

// The reference points into the controller's map and the pointer behind it is a temporary, so the
// controller must keep the map for as long as the reference is used.
const RequestPropertyMap& R(const IRequestController& controller) {
  return UrlText::Required(controller.RequestProperties());
}

// The parts are views, often of temporary strings. Those live until the end of the full
// expression, which is long enough for the joined copy; a list of such views must not be stored
// for later.
std::string Join(std::initializer_list<std::string_view> parts) { return UrlText::Join(parts); }

std::string Setting(std::string_view key) {
  // An empty value counts as not configured. Throwing here names the missing key, where an empty
  // address would only show up later as a failed request.
  auto value = Platform::Storage::AppConfig::Current()->GetString(key);
  if (value.empty()) {
    throw Platform::Runtime::NotConfiguredException(
        Join({"The address ", key, " is not configured; the request is not sent."}));
  }
  return value;
}

// prefix, the "id" property as a segment, ".json".
std::string IdPath(std::string_view prefix, const IRequestController& controller) {
  // "id" is required: id 7 gives the prefix followed by "7.json". Other properties are ignored
  // here.
  return Join({prefix, UrlText::Segment(R(controller).At("id")), ".json"});
}

// As IdPath, then "?" and every property.
std::string IdPathWithQuery(std::string_view prefix, const IRequestController& controller) {
  // "id" is deliberately sent twice, in the path and in the query: id 7 and limit 20 give "7.json"
  // with both id=7 and limit=20 after the "?".
  return Join({IdPath(prefix, controller), "?", UrlText::Query(R(controller))});
}

// As IdPath, then "?" and the properties but "id".
std::string IdPathWithRest(std::string_view prefix, const IRequestController& controller) {
  // Here "id" stays out of the query: id 7 and limit 20 give "7.json?limit=20". The "?" is written
  // even when "id" was the only property.
  return Join({IdPath(prefix, controller), "?", UrlText::Query(R(controller).Without({"id"}))});
}

// prefix and the "sid" property as a segment.
std::string SidPath(std::string_view prefix, const IRequestController& controller) {
  return Join({prefix, UrlText::Segment(R(controller).At("sid"))});
}

// prefix and the properties' query.
std::string WithQuery(std::string_view prefix, const IRequestController& controller) {
  // No "?" is added, so the prefix must already end where the first key can follow.
  return Join({prefix, UrlText::Query(controller.RequestProperties())});
}

// The properties as "key=value&…" with the last character cut: with the one key and an empty
// value that callers put there, the key alone. Each part is one path segment.
std::string KeyOfProperties(const IRequestController& controller) {
  std::string text;
  // For the single pair "55" with an empty value the loop yields "55=", and the cut below leaves
  // "55". The cut removes just the "=" only if the last pair's value is empty; otherwise it takes
  // the value's last character.
  for (const auto& [key, value] : R(controller)) {
    if (!text.empty()) text += '&';
    text += UrlText::Segment(key);
    text += '=';
    text += UrlText::Segment(value);
  }
  // Each pair adds at least its "=", so the text is empty only for an empty map. The check must
  // come before pop_back, which is undefined on an empty string.
  if (text.empty()) throw Platform::Runtime::ArgumentException("The request properties name no item.", "RequestProperties");
  text.pop_back();
  return text;
}

}  // namespace

Uri LumivaRequestUrlConstructor::GetAIBaseUrl(IRequestController&) { return Uri(Setting(ConfigKeys::AiServiceBaseUrl)); }

// Both parts are required and encoded separately, so a "/" inside a name cannot add a path level:
// name "oil" and sid "a1" give "oil/a1" after the prefix.
std::string LumivaRequestUrlConstructor::GetMagicUrl(IRequestController& controller) {
  const auto& properties = R(controller);
  return Join({Keys::Effects, UrlText::Segment(properties.At("name")), "/", UrlText::Segment(properties.At("sid"))});
}

std::string LumivaRequestUrlConstructor::GetPhotoForMagicUrl(IRequestController& controller) {
  return SidPath(Keys::Photos, controller);
}

std::string LumivaRequestUrlConstructor::GetPhoto(IRequestController& controller) {
  return SidPath("/v2/photos/", controller);
}

std::string LumivaRequestUrlConstructor::GetMattingUrl(IRequestController& controller) {
  return SidPath(Keys::Matting, controller);
}

std::string LumivaRequestUrlConstructor::GetSketchUrl(IRequestController& controller) {
  return SidPath(Keys::Sketch, controller);
}

std::string LumivaRequestUrlConstructor::GetUploadImageToLumivaUrl(IRequestController&) {
  return std::string(Keys::UploadToNet);
}

std::string LumivaRequestUrlConstructor::GetUploadStickerToLumivaUrl(IRequestController&) {
  return std::string(Keys::UploadSticker);
}

std::string LumivaRequestUrlConstructor::GetUserStikersUrl(IRequestController&) { return std::string(Keys::UsersStickers); }

std::string LumivaRequestUrlConstructor::GetStreamsUrl(IRequestController& controller) {
  const auto& properties = R(controller);
  // "type" is optional and brings its own "/": type "user", id 5 and limit 10 give
  // "user/5.json?limit=10", and without the type "5.json?limit=10". Both keys are then left out of
  // the query, since the path already carries them.
  auto type = properties.TryGet("type");
  return Join({Keys::StreamsShow, type ? UrlText::Segment(*type) + "/" : std::string(),
               UrlText::Segment(properties.At("id")), ".json?", UrlText::Query(properties.Without({"id", "type"}))});
}

std::string LumivaRequestUrlConstructor::GetSettingsUrl(IRequestController&) { return std::string(Keys::Settings); }

std::string LumivaRequestUrlConstructor::GetSearchCardsUrl(IRequestController& controller) {
  // The pointer is kept because the map itself may be changed. Required has to run first, so that
  // a controller without properties fails there and not at Remove.
  auto properties = controller.RequestProperties();
  if (UrlText::Required(properties).At("q").empty()) properties->Remove("q");
  return Join({Keys::SearchCards, UrlText::Query(*properties)});
}

std::string LumivaRequestUrlConstructor::GetTextTemplatesUrl(IRequestController& controller) {
  return Join({Keys::TextTemplate, "?", UrlText::Query(controller.RequestProperties())});
}

// The item's id is the key of the property, not its value, which is why this goes through
// KeyOfProperties instead of reading a named property.
std::string LumivaRequestUrlConstructor::GetTextTemplateItemUrl(IRequestController& controller) {
  return Join({Keys::TextTemplateItem, KeyOfProperties(controller)});
}

std::string LumivaRequestUrlConstructor::GetStickerOrTextTemplate(IRequestController& controller) {
  return Join({Keys::TemplateSticker, KeyOfProperties(controller)});
}

// The search text is a path segment here, not a query parameter as in GetSearchCardsUrl, so it is
// percent-encoded and removed from the query. "q" must be present.
std::string LumivaRequestUrlConstructor::GetSearchTemplatesUrl(IRequestController& controller) {
  const auto& properties = R(controller);
  return Join({Keys::SearchTemplate, UrlText::Segment(properties.At("q")), "?",
               UrlText::Query(properties.Without({"q"}))});
}

std::string LumivaRequestUrlConstructor::GetAllSizesTemplatesUrl(IRequestController& controller) {
  return Join({Keys::AllSizeTemplate, "?", UrlText::Query(controller.RequestProperties())});
}

std::string LumivaRequestUrlConstructor::GetDepositPhotosUrl(IRequestController& controller) {
  return WithQuery(Keys::DepositPhotoContent, controller);
}

std::string LumivaRequestUrlConstructor::GetUnsplashPhotosUrl(IRequestController& controller) {
  return WithQuery(Keys::UnsplashPhotoContent, controller);
}

std::string LumivaRequestUrlConstructor::GetCollageGridsUrl(IRequestController& controller) {
  return Join({Setting(ConfigKeys::CdnBaseUrl), "/47464290032319133553.json",
               UrlText::Query(controller.RequestProperties())});
}

std::string LumivaRequestUrlConstructor::GetUpdateUserUrl(IRequestController&) { return std::string(Keys::UpdateUser); }

Uri LumivaRequestUrlConstructor::GetFacebookBaseUrl(IRequestController&) {
  return Uri(Setting(ConfigKeys::FacebookApiBaseUrl));
}

// The list of fields is fixed; of the properties only the access token is used. It is encoded as a
// query value, so characters such as "&" or "+" in it cannot alter the query.
std::string LumivaRequestUrlConstructor::GetFacebookUserInfoUrl(IRequestController& controller) {
  return Join({"me?fields=location,first_name,last_name,middle_name,name,link,work,education,gender,timezone,email,"
               "picture&access_token=",
               UrlText::QueryValue(R(controller).At("access_token"))});
}

Uri LumivaRequestUrlConstructor::GetGoogleBaseUrl(IRequestController&) { return Uri(Setting(ConfigKeys::GoogleApiBaseUrl)); }

// The scope is read directly and not through Setting, so an empty one does not throw. It is also
// inserted without encoding and must therefore be stored in a form an address can carry.
std::string LumivaRequestUrlConstructor::GetGoogleUserinfoUrl(IRequestController& controller) {
  // The scope ends in a blank, which an address carries as %20.
  return Join({"oauth2/v1/userinfo?access_token=", UrlText::QueryValue(R(controller).At("access_token")), "&scope=",
               Platform::Storage::AppConfig::Current()->GetString(ConfigKeys::GoogleEmailScope), "%20"});
}

Uri LumivaRequestUrlConstructor::GetLiveBaseUrl(IRequestController&) {
  return Uri(Setting(ConfigKeys::MicrosoftApiBaseUrl));
}

std::string LumivaRequestUrlConstructor::GetLiveUserInfoUrl(IRequestController& controller) {
  return Join({"me?access_token=", UrlText::QueryValue(R(controller).At("access_token"))});
}

std::int64_t LumivaRequestUrlConstructor::TimeStamp() {
  // Example in a zone two hours ahead of UTC: ten seconds past midnight on 1 January 2000 is
  // 946677610 in epoch seconds. The local fields read 00:00:10, timegm turns them into 946684810,
  // and subtracting Year2000 leaves 10. The result follows the wall clock, so it jumps with
  // daylight saving and is no measure of elapsed time.
  std::time_t now = std::chrono::system_clock::to_time_t(Platform::Threading::Clock::Current()->UtcNow());
  std::tm local{};
  // Fills the caller's own buffer, where std::localtime would return one shared by the whole
  // process.
  localtime_r(&now, &local);
  // The local wall-clock time counted as if it were UTC.
  return static_cast<std::int64_t>(timegm(&local)) - Year2000;
}

// The sign-in state is asked on each call, so the same controller can get a different path after
// signing in or out.
std::string LumivaRequestUrlConstructor::GetLocationForActionable(IRequestController&) {
  return std::string(IAccountState::RegisteredUser() ? Keys::ActionableLocationRegistered : Keys::ActionableLocation);
}

std::string LumivaRequestUrlConstructor::GetActionableExploreUrl(IRequestController& controller) {
  // A missing map is allowed here and gives the plain path. Otherwise the properties are joined
  // with "&", which relies on the constant having opened the query.
  auto properties = controller.RequestProperties();
  if (!properties) return std::string(Keys::Explore);
  return Join({Keys::Explore, "&", UrlText::Query(*properties)});
}

std::string LumivaRequestUrlConstructor::GetReportPhotoUrl(IRequestController& controller) {
  return IdPath(Keys::ReportPhoto, controller);
}

std::string LumivaRequestUrlConstructor::GetPhotoToStreamAdderUrl(IRequestController& controller) {
  return IdPath(Keys::AddPhotoToStream, controller);
}

std::string LumivaRequestUrlConstructor::GetPhotosStream(IRequestController& controller) {
  return IdPathWithQuery(Keys::PhotosStream, controller);
}

std::string LumivaRequestUrlConstructor::GetUserPhotosUrl(IRequestController& controller) {
  // The helper has already written a "?" and the id, so the fixed parameter can follow with "&".
  return Join({IdPathWithQuery(Keys::UserPhotos, controller), "&remix_attribution=1"});
}

std::string LumivaRequestUrlConstructor::GetLiveFolderUrl(IRequestController& controller) {
  // FolderId, access_token and type are all read before or at the branch, so each is required for
  // both forms. "folderonly" lists albums and folders and drops the other properties; any other
  // type adds photos and passes the rest, such as a limit, on after the token.
  const auto& properties = R(controller);
  auto folder = UrlText::Segment(properties.At("FolderId"));
  auto token = UrlText::QueryValue(properties.At("access_token"));
  if (properties.At("type") == "folderonly") return Join({folder, "/files?filter=albums,folders&access_token=", token});
  return Join({folder, "/files?filter=albums,folders,photos&access_token=", token, "&",
               UrlText::Query(properties.Without({"FolderId", "access_token", "type"}))});
}

std::string LumivaRequestUrlConstructor::GetSearchPhotosCard(IRequestController& controller) {
  return WithQuery(Keys::SearchPhotosCardVersion, controller);
}

std::string LumivaRequestUrlConstructor::GetMFPhotos(IRequestController&) { return std::string(Keys::MFPhotos); }

// The place is a constant, so the controller is not consulted. It is appended last and as it
// stands, so the prefix must end right where the value belongs.
std::string LumivaRequestUrlConstructor::GetLocationBasedPhotos(IRequestController&) {
  return Join({Keys::LocationBasedPhotos, SearchNear});
}

std::string LumivaRequestUrlConstructor::GetPopularPhotosUrl(IRequestController&) { return std::string(Keys::Popular); }

std::string LumivaRequestUrlConstructor::GetPhotoRepostsUrl(IRequestController& controller) {
  return IdPathWithQuery(Keys::GetPhotosRepostsInfo, controller);
}

// No query is written, so paging properties set on the controller have no effect here.
std::string LumivaRequestUrlConstructor::GetPhotosSimilarUrl(IRequestController& controller) {
  return IdPath(Keys::GetPhotosSimilarInfo, controller);
}

std::string LumivaRequestUrlConstructor::GetPhotosForksUrl(IRequestController& controller) {
  return IdPathWithRest(Keys::GetPhotosForksInfo, controller);
}

std::string LumivaRequestUrlConstructor::GetPhotosRelationsCountUrl(IRequestController& controller) {
  return IdPathWithRest(Keys::GetPhotosRelationsCount, controller);
}

std::string LumivaRequestUrlConstructor::GetPhotosRelationsUrl(IRequestController& controller) {
  return IdPathWithRest(Keys::GetPhotosRelationsInfo, controller);
}

std::string LumivaRequestUrlConstructor::GetPhotosOriginalsUrl(IRequestController& controller) {
  return IdPathWithRest(Keys::GetPhotosOriginalsInfo, controller);
}

std::string LumivaRequestUrlConstructor::GetPhotoLikesUrl(IRequestController& controller) {
  return IdPathWithQuery(Keys::GetPhotosLikesInfo, controller);
}

// The type takes the place that the id has in GetPhotInfoUrl, under the same prefix: type "recent"
// and limit 5 give "recent.json?limit=5".
std::string LumivaRequestUrlConstructor::GetPhotosByType(IRequestController& controller) {
  const auto& properties = R(controller);
  return Join({Keys::GetPhotosInfo, UrlText::Segment(properties.At("type")), ".json?",
               UrlText::Query(properties.Without({"type"}))});
}

std::string LumivaRequestUrlConstructor::GetPhotInfoUrl(IRequestController& controller) {
  // "0" stands in only when "full" is absent; an empty value is sent as it is. Properties other
  // than "id" and "full" are not sent.
  auto full = R(controller).TryGet("full").value_or("0");
  return Join({IdPath(Keys::GetPhotosInfo, controller), "?full=", UrlText::QueryValue(full), "&remix_attribution=1"});
}

// The fixed statement comes after the encoded properties and starts with "&", so it depends on the
// query being open by then.
std::string LumivaRequestUrlConstructor::GetFollowingHashtags(IRequestController& controller) {
  return Join({WithQuery(Keys::FollowingHashtags, controller), "&statement=OR"});
}

}  // namespace LumivaPro::Network
