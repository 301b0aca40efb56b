#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "network/requests/Api.h"
#include "network/records/EffectSettingsData.h"
#include "network/records/ExperementItem.h"
#include "network/ai/MagicEffectData.h"
#include "network/replies/Response.h"
#include "network/records/SettingsRecords.h"
#include "platform/json/ObservableCollectionCodec.h"
#include "platform/runtime/ObservableCollection.h"

namespace LumivaPro::Network {

// The application settings the backend's settings endpoint returns.
class TandemSettings : public Response {
 public:
  template <class T>
  using List = std::shared_ptr<Platform::Runtime::ObservableCollection<T>>;

  // The promotion tags when the settings name none: 33 tags, comma-separated.
  static constexpr const char* DefaultGalleryPromoTags =
      "color splash,black & white,retro,vintage,sepia,love,birthday,music,travel,nature,flower,baby,colorful,"
      "summer,beach,spring,popart,holga,old photo,hdr,pencil art,pets & animals,cute,food,emotions,"
      "quotes & sayings,cars,collage,rain,balloon,photography,bokeh,people";

  std::shared_ptr<EffectSettingsData> effects_configuration_test;
  bool use_feature_editor_quick_brushes = false;
  std::shared_ptr<EditorQuickBrushesStamps> editor_quick_brushes_stamps;
  std::shared_ptr<RateUsProps> rate_us_props;
  List<std::string> segments;
  List<std::shared_ptr<ExperementItem>> experiments;
  std::shared_ptr<PrioritizedPackages> prioritized_packages;
  bool promote_shop_items_in_social = true;
  bool use_file_cache_system_for_shop = false;
  bool ad_regular_enabled = false;
  bool ad_native_enabled = false;
  bool ad_video_enabled = false;
  bool explore_ad_native_enabled = false;
  bool feed_ad_native_enabled = false;
  bool is_special_promo = false;
  Text shop_promo_categry;
  List<std::string> promoting_shop_items_uids;
  List<std::string> popular_tags;
  Text my_network_fte_content_url;
  bool use_feature_required_signup_only_new_users = false;
  bool use_feature_required_signup = false;
  bool use_feature_magic_online_effects = false;
  List<std::shared_ptr<MagicEffectData>> effect_packages;
  // The static-resource base; the configured default when the settings named none.
  Text Resource_url() const;
  void Resource_url(Text value) { resourceUrl_ = std::move(value); }
  // Comma-separated promotion tags; the default list when the settings named none.
  Text Gallery_promo_tags() const { return galleryPromoTags_ ? galleryPromoTags_ : Text(DefaultGalleryPromoTags); }
  void Gallery_promo_tags(Text value) { galleryPromoTags_ = std::move(value); }
  // Never null: an empty record is made and kept when the settings had none; null is ignored.
  const std::shared_ptr<Network::Api>& api() const;
  void api(std::shared_ptr<Network::Api> value);
  std::shared_ptr<AnalyticsLog> log;
  List<std::shared_ptr<AdsConfig>> windows_ads;

  // popular_tags itself, shuffled in place at every read; a new empty list while there is none.
  List<std::string> ShuffledPopularTags() const;
  // A shuffled copy of promoting_shop_items_uids made at the first read that finds the list, then
  // kept; null while there is no list.
  List<std::string> ShuffledPromotingShopItems() const;
  // Gallery_promo_tags split at every comma, empty pieces kept; made at the first read.
  const std::vector<std::string>& TagsArray() const;
  // The service's default avatar address (a setting).
  std::string DefaulAvatarUrl() const;
  // "blackandwhite" or "retro", chosen at random at the first read and kept.
  const std::string& MyNetworkTag() const;

  static const Platform::Json::Members<TandemSettings>& JsonMembers();

 private:
  // Written as stored, so that a cached copy reads back without the defaults baked in.
  const Text& StoredResourceUrl() const { return resourceUrl_; }
  const Text& StoredGalleryPromoTags() const { return galleryPromoTags_; }

  Text resourceUrl_;
  Text galleryPromoTags_;
  mutable std::shared_ptr<Network::Api> api_;
  mutable List<std::string> shuffledPromotingShopItems_;
  mutable std::optional<std::vector<std::string>> tagsArray_;
  mutable std::optional<std::string> myNetworkTag_;
};

}  // namespace LumivaPro::Network
