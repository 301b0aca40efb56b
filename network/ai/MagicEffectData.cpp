/*
 * Looks up magic effects in a shared list, maps their JSON fields and registers the bindable ones.
 * The selection flag drives two opposite visibilities, which are computed on demand and hold no
 * state of their own. The uid is read from JSON and used for lookup but is not registered as a
 * property, so the list can bind only to title and icon.
 */
#include "network/ai/MagicEffectData.h"

#include "platform/runtime/Ascii.h"
#include "platform/runtime/FieldAsProperty.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Network {

using Platform::UI::Visibility;

void MagicEffectData::Selected(bool value) {
  selected_ = value;
  // Both visibilities derive from selected_, so a binding to either learns of the change only
  // through these two notifications.
  NotifyPropertyChanged("SettingsCollapsed");
  NotifyPropertyChanged("SettingsVisiblity");
}

Visibility MagicEffectData::SettingsVisiblity() const { return selected_ ? Visibility::Visible : Visibility::Collapsed; }

Visibility MagicEffectData::SettingsCollapsed() const { return selected_ ? Visibility::Collapsed : Visibility::Visible; }

std::shared_ptr<MagicEffectData> MagicEffectData::GetDetail(const List& source, const std::string& name) {
  if (!source) return nullptr;
  // The emptiness test must come before the index. The first entry is returned as it is, even if
  // it is null or has no uid.
  if (name.empty()) return source->Empty() ? nullptr : (*source)[0];
  for (const auto& entry : *source) {
    // Null entries and entries without a uid are skipped; a uid "Glow" matches the name "GLOW".
    if (entry && entry->uid && Platform::Runtime::Ascii::EqualsIgnoreCase(*entry->uid, name)) return entry;
  }
  return nullptr;
}

const Platform::Json::Members<MagicEffectData>& MagicEffectData::JsonMembers() {
  static const auto members = Platform::Json::Members<MagicEffectData>(Platform::Json::Policy::MemberName)
                                  .Field("title", &MagicEffectData::title)
                                  .Field("icon", &MagicEffectData::icon)
                                  .Field("uid", &MagicEffectData::uid);
  return members;
}

}  // namespace LumivaPro::Network

// The magic list shows each effect's preview and title.
PLATFORM_TYPE(LumivaPro::Network::MagicEffectData) {
  using M = LumivaPro::Network::MagicEffectData;
  type.Base<Lumiva::BindableBase>();
  Platform::Runtime::FieldAsProperty(type, "title", &M::title);
  Platform::Runtime::FieldAsProperty(type, "icon", &M::icon);
}
