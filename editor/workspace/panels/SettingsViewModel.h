#pragma once

#include <memory>

#include "platform/runtime/Event.h"
#include "shell/BindableBase.h"

namespace LumivaPro::Editor {

class SpritesModel;

// The host of the tool-settings panel: whether it shows, and what it edits (the current tool in
// eraser and crop mode, the current sprite in object mode). User-interface thread only.
class SettingsViewModel : public Lumiva::BindableBase {
 public:
  explicit SettingsViewModel(std::shared_ptr<Editor::SpritesModel> spritesModel);
  ~SettingsViewModel() override;

  // Supplies the locator's scoped row "SettingsViewModel".
  static void ProvideServices();

  bool IsVisible() const { return isVisible_; }
  void IsVisible(bool value) { SetProperty(isVisible_, value, "IsVisible"); }
  const std::shared_ptr<Platform::Runtime::Object>& CurrentSettings() const { return currentSettings_; }
  // Notifies twice at every set, the same object included, so the panel is built again.
  void CurrentSettings(std::shared_ptr<Platform::Runtime::Object> value);
  const std::shared_ptr<Editor::SpritesModel>& SpritesModel() const { return spritesModel_; }

  // Raised by the panel's back button.
  Platform::Runtime::Event<>& BackRequested() { return backRequested_; }
  void RequestBack() { backRequested_(); }

 private:
  std::shared_ptr<Editor::SpritesModel> spritesModel_;
  std::shared_ptr<Platform::Runtime::Object> currentSettings_;
  bool isVisible_ = false;
  Platform::Runtime::Event<> backRequested_;
};

}  // namespace LumivaPro::Editor
