#pragma once

#include <memory>
#include <string>

#include "platform/runtime/Event.h"
#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/lists/ListViewBase.h"
#include "shell/controls/SearchTextBox.h"
#include "start/chooser/FreeToEditViewModel.h"

namespace LumivaPro::Views {

// The merged free-to-edit photos of a FreeToEditViewModel with its search box: the chooser's first
// page (several photos picked), the start screen's strip and a page of the editor's photo
// explorer (one photo at a click). Its layout follows the view model's VisualState, also while
// the first load runs.
class FreeToEditPhotosView : public Platform::UI::UserControl {
 public:
  using ViewModel_t = Lumiva::ViewModels::FreeToEditViewModel;

  static std::shared_ptr<FreeToEditPhotosView> Create();

  std::shared_ptr<ViewModel_t> FTEViewModel() const;
  void FTEViewModel(std::shared_ptr<ViewModel_t> value);
  static const Platform::UI::DependencyProperty& FTEViewModelProperty();

  const std::shared_ptr<Lumiva::UserControls::SearchTextBox>& FreeToEditSearchBox() const noexcept { return searchBox_; }
  const std::shared_ptr<Platform::UI::ListViewBase>& FreeToEditPhotos() const noexcept { return photos_; }

  // The narrow layout's cell: two columns.
  static constexpr double NarrowWidth = 300;

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  std::shared_ptr<FreeToEditPhotosView> Self();
  void Attach();
  void Detach();
  void GoToViewModelState(bool useTransitions);
  Platform::Threading::FireAndForget LoadAsync();
  void OnWidthChanged(double width);
  // Gives the shown cells the view model's ItemSize.
  void SizeCells();
  void WatchModel(const std::shared_ptr<ViewModel_t>& model);
  void OnSelectionChanged(const std::shared_ptr<Platform::Runtime::Object>& sender);

  std::shared_ptr<Platform::UI::FrameworkElement> mainGrid_;
  std::shared_ptr<Lumiva::UserControls::SearchTextBox> searchBox_;
  std::shared_ptr<Platform::UI::ListViewBase> photos_;
  Platform::Runtime::EventToken sizeToken_{}, keyToken_{}, selectionToken_{}, moreToken_{}, layoutToken_{}, modelToken_{};
  std::weak_ptr<ViewModel_t> watched_;
  bool attached_ = false;
};

}  // namespace LumivaPro::Views
