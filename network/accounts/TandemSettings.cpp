/*
 * Computes the settings values that are more than plain fields and describes the record to the
 * JSON layer. Getters that derive a value at the first read keep it in a mutable member, so they
 * are const but do write, and they take no lock. A kept value is not remade when the field it came
 * from changes later. The JSON table saves the stored texts of the two properties with defaults
 * and reads them back through the public setters.
 */
#include "network/accounts/TandemSettings.h"

#include <random>

#include "platform/storage/AppConfig.h"
#include "platform/storage/ConfigKeys.h"
#include "shell/extensions/Ext.h"

namespace LumivaPro::Network {

using Lumiva::Extensions::Ext;
using Platform::Runtime::ObservableCollection;
using Platform::Storage::AppConfig;
namespace ConfigKeys = Platform::Storage::ConfigKeys;

Response::Text TandemSettings::Resource_url() const {
  // Only an absent value falls back to the configuration; an empty text from the backend counts as
  // present and is returned.
  if (resourceUrl_) return resourceUrl_;
  return AppConfig::Current()->GetString(ConfigKeys::BackendResourceUrl);
}

const std::shared_ptr<Api>& TandemSettings::api() const {
  // Writing the record as JSON also comes through this getter, so a record without an "api" is
  // saved with an empty one.
  if (!api_) api_ = std::make_shared<Api>();
  return api_;
}

void TandemSettings::api(std::shared_ptr<Api> value) {
  if (value) api_ = std::move(value);
}

TandemSettings::List<std::string> TandemSettings::ShuffledPopularTags() const {
  if (!popular_tags) return std::make_shared<ObservableCollection<std::string>>();
  // Other holders of popular_tags see the new order too, and so does a later JSON write.
  Ext::Shuffle(*popular_tags);
  return popular_tags;
}

TandemSettings::List<std::string> TandemSettings::ShuffledPromotingShopItems() const {
  // A read before the list has arrived keeps nothing, so a later read can still make the copy.
  if (!shuffledPromotingShopItems_ && promoting_shop_items_uids) {
    // Shuffling a copy leaves promoting_shop_items_uids in its received order, which is what the
    // JSON table writes.
    auto copy = std::make_shared<ObservableCollection<std::string>>(promoting_shop_items_uids->Items());
    Ext::Shuffle(*copy);
    shuffledPromotingShopItems_ = std::move(copy);
  }
  return shuffledPromotingShopItems_;
}

const std::vector<std::string>& TandemSettings::TagsArray() const {
  if (!tagsArray_) {
    std::string text = Gallery_promo_tags().value_or("");
    std::vector<std::string> tags;
    std::size_t start = 0;
    for (;;) {
      std::size_t comma = text.find(',', start);
      // With "a,,b" the commas at 1 and 2 give "a", "" and "b"; an empty text gives one empty
      // piece. Pieces are not trimmed, so "a, b" yields " b" with its space.
      tags.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    tagsArray_ = std::move(tags);
  }
  return *tagsArray_;
}

std::string TandemSettings::DefaulAvatarUrl() const {
  return AppConfig::Current()->GetString(ConfigKeys::BackendDefaultAvatarUrl);
}

const std::string& TandemSettings::MyNetworkTag() const {
  if (!myNetworkTag_) {
    std::random_device seed;
    std::mt19937 generator(seed());
    myNetworkTag_ = std::uniform_int_distribution<int>(0, 1)(generator) == 0 ? "blackandwhite" : "retro";
  }
  return *myNetworkTag_;
}

const Platform::Json::Members<TandemSettings>& TandemSettings::JsonMembers() {
  using T = TandemSettings;
  static const auto members =
      Platform::Json::Members<T>(Platform::Json::Policy::MemberName)
          .Base<Response>()
          .Field("effects_configuration_test", &T::effects_configuration_test)
          .Field("use_feature_editor_quick_brushes", &T::use_feature_editor_quick_brushes)
          .Field("editor_quick_brushes_stamps", &T::editor_quick_brushes_stamps)
          .Field("rate_us_props", &T::rate_us_props)
          .Field("segments", &T::segments)
          .Field("experiments", &T::experiments)
          .Field("prioritized_packages", &T::prioritized_packages)
          .Field("promote_shop_items_in_social", &T::promote_shop_items_in_social)
          .Field("use_file_cache_system_for_shop", &T::use_file_cache_system_for_shop)
          .Field("ad_regular_enabled", &T::ad_regular_enabled)
          .Field("ad_native_enabled", &T::ad_native_enabled)
          .Field("ad_video_enabled", &T::ad_video_enabled)
          .Field("explore_ad_native_enabled", &T::explore_ad_native_enabled)
          .Field("feed_ad_native_enabled", &T::feed_ad_native_enabled)
          .Field("is_special_promo", &T::is_special_promo)
          .Field("shop_promo_categry", &T::shop_promo_categry)
          .Field("promoting_shop_items_uids", &T::promoting_shop_items_uids)
          .Field("popular_tags", &T::popular_tags)
          .Field("my_network_fte_content_url", &T::my_network_fte_content_url)
          .Field("use_feature_required_signup_only_new_users", &T::use_feature_required_signup_only_new_users)
          .Field("use_feature_required_signup", &T::use_feature_required_signup)
          .Field("use_feature_magic_online_effects", &T::use_feature_magic_online_effects)
          .Field("effect_packages", &T::effect_packages)
          .Property("Resource_url", &T::StoredResourceUrl, &T::Resource_url)
          .Property("Gallery_promo_tags", &T::StoredGalleryPromoTags, &T::Gallery_promo_tags)
          .Property("api", &T::api, &T::api)
          .Field("log", &T::log)
          .Field("windows_ads", &T::windows_ads);
  return members;
}

}  // namespace LumivaPro::Network
