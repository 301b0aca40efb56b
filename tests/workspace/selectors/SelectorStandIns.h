#pragma once

// Stand-ins for the classes the workspace's selectors name before those classes are built: each
// has the exact name under which its class will register, and the properties the selectors read
// by name. When a class lands in a library this program links, its stand-in goes (and its name
// leaves the linkage test's list of classes not built yet).

#include <memory>
#include <optional>
#include <string>

#include "editor/document/BrushSpriteViewModel.h"
#include "editor/document/SketchSpriteViewModel.h"
#include "platform/runtime/ObservableCollection.h"
#include "shell/BindableBase.h"

namespace LumivaPro::Editor {

// The setting model tree's classes, with the two properties the setting selector reads.
class SettingBase : public Lumiva::BindableBase {
 public:
  using ChildList = std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<SettingBase>>>;

  std::optional<std::string> SettingName() const { return settingName_; }
  void SettingName(std::optional<std::string> value) { settingName_ = std::move(value); }
  ChildList Children() const { return children_; }
  void Children(ChildList value) { children_ = std::move(value); }

 private:
  std::optional<std::string> settingName_;
  ChildList children_;
};

// Each setting kind the setting selector names: X(class name).
#define SELECTOR_STAND_IN_SETTINGS(X)                                                               \
  X(EraseSetting) X(ImageSelectorSetting) X(SliderSetting) X(ToggleSetting) X(SelectorSetting)      \
  X(ColorPickerSetting) X(HiddenSetting) X(CoordinateSetting)
#define SELECTOR_STAND_IN_SETTING(Name) \
  class Name : public SettingBase {};
SELECTOR_STAND_IN_SETTINGS(SELECTOR_STAND_IN_SETTING)
#undef SELECTOR_STAND_IN_SETTING

}  // namespace LumivaPro::Editor
