/*
 * Declares the upload page's control, which ties a list of pictures to a view model held in a
 * dependency property.
 */
#pragma once

#include <memory>

#include "pages/Views/Chooser/ViewHooks.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/lists/ListViewBase.h"
#include "start/chooser/ComputerUploadsViewModel.h"

namespace LumivaPro::Views {

// The upload page: the pictures picked on the device.
class ComputerUploadsView : public Platform::UI::UserControl {
 public:
  using ViewModel_t = Lumiva::ViewModels::ComputerUploadsViewModel;

  static std::shared_ptr<ComputerUploadsView> Create();

  std::shared_ptr<ViewModel_t> ViewModel() const;
  void ViewModel(std::shared_ptr<ViewModel_t> value);
  static const Platform::UI::DependencyProperty& ViewModelProperty();

  // Null until Create has loaded the markup and looked the part up.
  const std::shared_ptr<Platform::UI::ListView>& PhotosListView() const noexcept { return photosListView_; }

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  std::shared_ptr<Platform::UI::ListView> photosListView_;
  // Holds the handlers added on load, so that unloading can drop them together.
  ViewHooks hooks_;
};

}  // namespace LumivaPro::Views
