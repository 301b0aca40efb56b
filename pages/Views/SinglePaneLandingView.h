#pragma once

#include <memory>
#include <string>

#include "platform/runtime/Event.h"
#include "platform/runtime/Value.h"
#include "platform/threading/Task.h"
#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/core/DependencyProperty.h"
#include "platform/ui/navigation/Page.h"
#include "start/landing/LandingProViewModel.h"

namespace Platform::UI {
class ButtonBase;
class FrameworkElement;
class ListViewBase;
class ToggleButton;
}  // namespace Platform::UI

namespace Lumiva::Services {
class IMessageService;
}

namespace LumivaPro::Views {

class ApplicationSettingsView;
class FreeToEditPhotosView;
class ImageChooser;
namespace ElementExplorers {
class TemplateExplorerView;
}

// The start screen a signed-in user lands on: the quick tiles, the plain editor, the chosen tile's
// image chooser, the free-to-edit and template browsers and the preferences, over its view model.
// It opens the editor with the file the application was activated with, and opens the editor page
// whenever its own view model publishes a start context.
class SinglePaneLandingView : public Platform::UI::Page {
 public:
  using ViewModel_t = Lumiva::ViewModels::LandingProViewModel;
  using Tile_t = Lumiva::ViewModels::Landing::LandingToolsViewModelBase;

  static std::shared_ptr<SinglePaneLandingView> Create();
  ~SinglePaneLandingView() override;

  std::shared_ptr<ViewModel_t> ViewModel() const;
  void ViewModel(std::shared_ptr<ViewModel_t> value);
  static const Platform::UI::DependencyProperty& ViewModelProperty();

  // The bus's delivery of a landing view model's message (any key, payload unread). Only this
  // page's own view model counts, only while this page is the frame's current page, and only with
  // a start context: every live landing page hears every landing view model, and the editor needs
  // a context.
  void OnNavigateToEditor(const std::shared_ptr<ViewModel_t>& sender, const std::string& key);

  // Shows the tile's image chooser.
  Platform::Threading::Task<void> OpenChooser(std::shared_ptr<Tile_t> tile);
  Platform::Threading::Task<void> Tools_ItemClick(std::shared_ptr<Tile_t> tile);
  // The plain editor's tile and its chooser.
  Platform::Threading::Task<void> EditorOnClick();
  // Asks first; the sign-in page follows a confirmed log-out.
  Platform::Threading::Task<void> LogOutBtn_Click();
  // The support mailbox in the user's mail program; nothing when no mailbox is set.
  Platform::Threading::Task<void> Email_Click();
  // Gives both browsers the item size for the grid's new width. A width that gives no positive
  // size (before the first layout, a collapsed browser) leaves the sizes as they were.
  void LandingGrid_SizeChanged(double width);

  const std::shared_ptr<Platform::UI::FrameworkElement>& LandingGrid() const noexcept { return landingGrid_; }
  const std::shared_ptr<Views::ImageChooser>& ImageChooser() const noexcept { return imageChooser_; }
  const std::shared_ptr<FreeToEditPhotosView>& FTEView() const noexcept { return fteView_; }
  const std::shared_ptr<ElementExplorers::TemplateExplorerView>& TemplateView() const noexcept { return templateView_; }
  const std::shared_ptr<ApplicationSettingsView>& SettingsView() const noexcept { return settingsView_; }
  const std::shared_ptr<Platform::UI::ListViewBase>& Tools() const noexcept { return tools_; }
  const std::shared_ptr<Platform::UI::ButtonBase>& EditorBtn() const noexcept { return editorBtn_; }
  const std::shared_ptr<Platform::UI::ButtonBase>& UserBtn() const noexcept { return userBtn_; }
  const std::shared_ptr<Platform::UI::ButtonBase>& SettingButton() const noexcept { return settingButton_; }
  const std::shared_ptr<Platform::UI::ButtonBase>& LogOutBtn() const noexcept { return logOutBtn_; }
  const std::shared_ptr<Platform::UI::ButtonBase>& EmailBtn() const noexcept { return emailBtn_; }
  const std::shared_ptr<Platform::UI::ToggleButton>& PhotosTab() const noexcept { return photosTab_; }
  const std::shared_ptr<Platform::UI::ToggleButton>& TemplatesTab() const noexcept { return templatesTab_; }

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  Platform::Threading::FireAndForget SinglePaneLandingView_Loaded();
  void SinglePaneLandingView_Unloaded();
  // A view model of its own, made when the page is made and again when a page whose view model
  // an unload disposed is shown again.
  void MakeViewModel();
  enum class Browser { FreeToEdit, Templates };
  // Shows one of the browsers in the browsers' place.
  void ShowBrowser(Browser browser);

  std::shared_ptr<Lumiva::Services::ICommonServices> services_;
  std::shared_ptr<Lumiva::Services::IMessageService> messages_;
  bool viewModelDisposed_ = false;
  bool attached_ = false;

  std::shared_ptr<Platform::UI::FrameworkElement> landingGrid_;
  std::shared_ptr<Views::ImageChooser> imageChooser_;
  std::shared_ptr<FreeToEditPhotosView> fteView_;
  std::shared_ptr<ElementExplorers::TemplateExplorerView> templateView_;
  std::shared_ptr<ApplicationSettingsView> settingsView_;
  std::shared_ptr<Platform::UI::ListViewBase> tools_;
  std::shared_ptr<Platform::UI::ButtonBase> editorBtn_, userBtn_, settingButton_, logOutBtn_, emailBtn_;
  std::shared_ptr<Platform::UI::ToggleButton> photosTab_, templatesTab_;
  Platform::Runtime::EventToken sizeToken_{}, fteSizeToken_{}, itemClickToken_{}, editorToken_{}, userToken_{},
      settingToken_{}, logOutToken_{}, emailToken_{}, photosTabToken_{}, templatesTabToken_{};
};

}  // namespace LumivaPro::Views
