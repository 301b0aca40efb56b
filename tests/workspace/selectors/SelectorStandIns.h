#pragma once

// Stand-ins for the classes the workspace's selectors name before those classes are built: each
// has the exact name under which its class will register, and the properties the selectors read
// by name. When a class lands in a library this program links, its stand-in goes (and its name
// leaves the linkage test's list of classes not built yet).

#include <memory>
#include <optional>
#include <string>

#include "editor/document/TransformSpriteBase.h"
#include "platform/runtime/ObservableCollection.h"
#include "shell/BindableBase.h"

namespace SelectorTesting {

// A sprite kind that only exists to be told apart by class.
class StandInSprite : public LumivaPro::Editor::TransformSpriteBase {
 public:
  using TransformSpriteBase::TransformSpriteBase;
  Task CreateLayerItemModelAsync(Resource) override { co_return; }
  Task ApplyInitialSettings(Resource) override { co_return; }
  Platform::Threading::Task<Image> GenerateTexture(Resource) override { co_return nullptr; }
  Task AdjustAndAddDxLayer() override { co_return; }
};

}  // namespace SelectorTesting

namespace LumivaPro::Editor {

// Each sprite kind not built yet: X(class name).
#define SELECTOR_STAND_IN_SPRITES(X)                                                                    \
  X(SketchSpriteViewModel) X(MagicSpriteViewModel) X(CanvasSpriteViewModel) X(TextSpriteViewModel)      \
  X(PolygonSpriteViewModel) X(LutEffectSpriteViewModel) X(RunoutSpriteViewModel)                         \
  X(CanvasEffectSpriteViewModel) X(StyleTransferSpriteViewModel) X(BrushSpriteViewModel)                \
  X(WindowSpriteViewModel) X(CollageFrameSpriteViewModel)
#define SELECTOR_STAND_IN_SPRITE(Name)                 \
  class Name : public SelectorTesting::StandInSprite { \
   public:                                             \
    using StandInSprite::StandInSprite;                \
  };
SELECTOR_STAND_IN_SPRITES(SELECTOR_STAND_IN_SPRITE)
#undef SELECTOR_STAND_IN_SPRITE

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
