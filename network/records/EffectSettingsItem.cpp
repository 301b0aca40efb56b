/*
 * Supplies display fallbacks for an effect's colour and title, and maps the stored fields to JSON.
 * The fallbacks live only in the methods: the fields keep what was read, so absent and empty
 * values remain distinguishable there.
 */
#include "network/records/EffectSettingsItem.h"

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Network {

std::string EffectSettingsItem::BackColor() const {
  // A stored "ff8800" becomes "#ff8800". Only an absent colour takes the fallback; a present but
  // empty one gives just "#".
  return effect_title_color ? "#" + *effect_title_color : std::string("#64000000");
}

std::string EffectSettingsItem::Title() const { return title && !title->empty() ? *title : std::string("None"); }

const Platform::Json::Members<EffectSettingsItem>& EffectSettingsItem::JsonMembers() {
  using I = EffectSettingsItem;
  // Thumbnail, VFile and DecodedBuffer are left out because they are runtime state, not part of
  // the record.
  static const auto members = Platform::Json::Members<I>(Platform::Json::Policy::MemberName)
                                  .Field("effect_name", &I::effect_name)
                                  .Field("targets", &I::targets)
                                  .Field("effect_title_color", &I::effect_title_color)
                                  .Field("effect_type", &I::effect_type)
                                  .Field("new_badge", &I::new_badge)
                                  .Field("prefetch_effect", &I::prefetch_effect)
                                  .Field("textures", &I::textures)
                                  .Field("json_url", &I::json_url)
                                  .Field("title", &I::title)
                                  .Field("icon", &I::icon);
  return members;
}

}  // namespace LumivaPro::Network

// The filter list's tiles show these by name.
PLATFORM_TYPE(LumivaPro::Network::EffectSettingsItem) {
  using I = LumivaPro::Network::EffectSettingsItem;
  type.Base<Lumiva::BindableBase>();
  // Binds the method, not the raw title field, so an untitled effect appears as "None".
  type.Property("Title", &I::Title);
  type.Property("Thumbnail", &I::Thumbnail);
}
