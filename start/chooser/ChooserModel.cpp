/*
 * Builds one menu entry from a text key, its English text and a page, and registers the entry's
 * bindable properties.
 */
#include "start/chooser/ChooserModel.h"

#include <utility>

#include "platform/runtime/TypeBuilder.h"
#include "start/preferences/PreferenceTexts.h"

namespace Lumiva::ViewModels {

ChooserModel::ChooserModel(std::string key, std::string englishText, std::shared_ptr<ChooserItemViewModel> page)
    : key_(std::move(key)), englishName_(std::move(englishText)), page_(std::move(page)) {
  // An entry without a key keeps an empty menu name. The members are read here because the
  // parameters were moved from.
  if (!key_.empty()) menuName_ = PreferenceText(key_, englishName_);
}

}  // namespace Lumiva::ViewModels

PLATFORM_TYPE(Lumiva::ViewModels::ChooserModel) {
  using M = Lumiva::ViewModels::ChooserModel;
  type.Base<Lumiva::BindableBase>();
  type.Property("MenuName", &M::MenuName, &M::MenuName);
  type.Property("ChooserItemViewModel", &M::Page);
}
