#pragma once

#include <memory>
#include <optional>

#include "editor/workspace/panels/SettingsViewModel.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/runtime/Value.h"
#include "platform/ui/core/UserControl.h"

namespace Platform::UI {
class Button;
class ContentControl;
class RoutedEventArgs;
}  // namespace Platform::UI

namespace LumivaPro::Views {

// The tool-settings panel: the page of the current sprite's chosen settings group, or of the
// drawing or eraser tool, with its controls bound straight to the sprite or the tool. The pages
// are the templates of its markup; replacing CurrentSettings builds the page afresh.
class SettingsView : public Platform::UI::UserControl {
 public:
  using ViewModel_t = Editor::SettingsViewModel;
  using Sender = std::shared_ptr<Platform::Runtime::Object>;
  static constexpr const char* Address = "ms-appx:///Views/SettingsView.xaml";

  using Choices = Platform::Runtime::ObservableCollection<Platform::Runtime::Value>;

  static std::shared_ptr<SettingsView> Create();

  // The blend modes' display names, built once per process; with the blanks taken out, each is
  // an engine blend mode. The pages' blend pickers list them.
  static const std::shared_ptr<Choices>& BlendModes();
  // Left, centre and right, each a SettingItemHelper with its icon and title key.
  static const std::shared_ptr<Choices>& TextAlignments();

  std::shared_ptr<ViewModel_t> ViewModel() const;
  void ViewModel(std::shared_ptr<ViewModel_t> value);
  // Registered under the name "Settings".
  static const Platform::UI::DependencyProperty& ViewModelProperty();

  // Raises the view model's BackRequested.
  void BackButton_Click(const Sender& sender, Platform::UI::RoutedEventArgs& e);

  const std::shared_ptr<Platform::UI::Button>& BackButton() const { return backButton_; }
  // Shows CurrentSettings through the page selector; empty when no page fits.
  const std::shared_ptr<Platform::UI::ContentControl>& SettingsContent() const { return content_; }

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  // Follows the view model's CurrentSettings while loaded.
  void WatchViewModel();
  void ShowCurrentSettings();

  std::shared_ptr<Platform::UI::Button> backButton_;
  std::shared_ptr<Platform::UI::ContentControl> content_;
  std::optional<Platform::Runtime::EventToken> backClick_;
  std::shared_ptr<ViewModel_t> watched_;
  std::optional<Platform::Runtime::EventToken> settingsChanged_;
  bool loaded_ = false;
};

}  // namespace LumivaPro::Views
