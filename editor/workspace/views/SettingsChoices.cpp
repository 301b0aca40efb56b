#include "editor/workspace/views/SettingsChoices.h"

#include "editor/document/SettingItemHelper.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Views {

const std::shared_ptr<SettingsChoices::Choices>& SettingsChoices::BlendModes() {
  static const auto modes = [] {
    auto list = std::make_shared<Choices>();
    for (const char* name : {"Normal", "Screen", "Lighten", "Overlay", "Multiply", "Color Burn", "Soft Light",
                             "Hard Light", "Difference", "Exclusion"})
      list->Add(Platform::Runtime::Value(std::string(name)));
    return list;
  }();
  return modes;
}

const std::shared_ptr<SettingsChoices::Choices>& SettingsChoices::TextAlignments() {
  static const auto alignments = [] {
    auto list = std::make_shared<Choices>();
    for (const char* side : {"Left", "Center", "Right"}) {
      auto item = std::make_shared<Editor::SettingItemHelper>();
      item->SettingTitleKey(std::string("TextAlignment") + side);
      item->Icon(std::string("NEditorTextAlignment") + side + "Icon");
      list->Add(Platform::Runtime::Value(item));
    }
    return list;
  }();
  return alignments;
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::SettingsChoices) {
  using C = LumivaPro::Views::SettingsChoices;
  type.Factory([] { return std::make_shared<C>(); });
  type.ComputedProperty<std::shared_ptr<Platform::Runtime::Object>>(
      "BlendModes", [](const Platform::Runtime::Object&) { return C::BlendModes(); });
  type.ComputedProperty<std::shared_ptr<Platform::Runtime::Object>>(
      "TextAlignments", [](const Platform::Runtime::Object&) { return C::TextAlignments(); });
}
