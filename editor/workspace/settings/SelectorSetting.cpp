/*
 * Swaps the selector's list and registers its choice, list and extra text by name.
 */
#include "editor/workspace/settings/SelectorSetting.h"

#include <utility>

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

SelectorSetting::SelectorSetting() = default;
SelectorSetting::~SelectorSetting() = default;

// Leaves CurrentItem as it is and runs no change handler, since the choice itself has not been
// set.
void SelectorSetting::Collection(Items value) {
  if (value == collection_) return;
  collection_ = std::move(value);
  // Comes after the store, so a listener that reads Collection gets the new list.
  NotifyPropertyChanged("Collection");
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::SelectorSetting) {
  using LumivaPro::Editor::SelectorSetting;
  type.Base<LumivaPro::Editor::SettingBase>();
  type.Property("CurrentItem", &SelectorSetting::CurrentItem, &SelectorSetting::CurrentItem);
  type.Property("Collection", &SelectorSetting::Collection, &SelectorSetting::Collection);
  type.Property("AdditionalInfo", &SelectorSetting::AdditionalInfo, &SelectorSetting::AdditionalInfo);
}
