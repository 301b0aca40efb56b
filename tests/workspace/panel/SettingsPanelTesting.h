#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CanvasTesting.h"
#include "editor/document/ResourceItemType.h"
#include "editor/workspace/panels/SettingsGroupViewModel.h"
#include "editor/workspace/panels/SettingsViewModel.h"
#include "editor/workspace/views/SettingsGroupView.h"
#include "editor/workspace/views/SettingsView.h"
#include "tests/workspace/views/SettingPickerStandIns.h"

namespace LumivaPro::Editor::Workspace::Testing {

// The settings panel over a real document on a real engine, in a headless window tall enough for
// any page, with every sprite kind registered, and stand-ins for what the pickers reach: a file
// picker, the installed fonts (all in the packaged font) and the photo explorer, one per chooser.
class SettingsPanelTest : public CanvasTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A sprite of the kind `type` stands for, made from a small picture (or what the kind needs).
  std::shared_ptr<SpriteViewModelBase> SpriteOf(ResourceItemType type);
  // Shows `settings` in the panel as the editor does, with `groupKey` chosen on a sprite.
  void ShowPage(const std::shared_ptr<SpriteViewModelBase>& sprite, const std::string& groupKey);
  void ShowTool(const std::shared_ptr<Platform::Runtime::Object>& tool);
  // The page the panel shows now; none when it shows nothing.
  std::shared_ptr<Platform::UI::UIElement> Page() const;
  // The page's input controls in tree order: sliders, toggles, pickers, colour pickers, up/down
  // buttons, the brush sample and the file, texture, pattern, background and font pickers (what
  // lies inside them is theirs).
  std::vector<std::shared_ptr<Platform::UI::UIElement>> Controls() const;

  std::shared_ptr<Editor::SettingsViewModel> settings;
  std::shared_ptr<Views::SettingsView> view;
  std::vector<std::string> registeredKinds;
  std::shared_ptr<Lumiva::Testing::ScriptedChooser> chooser;
  std::shared_ptr<Lumiva::Testing::StandInFonts> fonts;
  // The photo explorers made so far, in order.
  std::vector<std::shared_ptr<Lumiva::Testing::StandInPhotoExplorer>> photoExplorers;
};

}  // namespace LumivaPro::Editor::Workspace::Testing
