/*
 * Offers a list of photos that reports selections both to its view model and through an event. The
 * event carries the photo's address, not the photo record itself.
 */
#pragma once

#include <memory>

#include "editor/workspace/IFreeToEditBrowser.h"
#include "pages/Views/Chooser/ViewHooks.h"
#include "platform/runtime/Event.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/lists/ListViewBase.h"
#include "start/chooser/UserPicsViewModel.h"

namespace LumivaPro::Views {

// The user's own photos. In the editor's photo explorer ("EditorMode") a selected photo is also
// reported through OnItemClick.
class UserPicsView : public Platform::UI::UserControl {
 public:
  using ViewModel_t = Lumiva::ViewModels::UserPicsViewModel;
  using PhotoSelectedEventArgs = LumivaPro::Explorers::PhotoSelectedEventArgs;

  // Loads the markup and finds the list; an instance made without it has a null photosView_, which
  // loading uses unchecked.
  static std::shared_ptr<UserPicsView> Create();

  std::shared_ptr<ViewModel_t> ViewModel() const;
  void ViewModel(std::shared_ptr<ViewModel_t> value);
  static const Platform::UI::DependencyProperty& ViewModelProperty();

  // Raised with the view as sender, not the inner list.
  Platform::Runtime::Event<const std::shared_ptr<Platform::Runtime::Object>&, const std::shared_ptr<PhotoSelectedEventArgs>&>
      OnItemClick;

  const std::shared_ptr<Platform::UI::ListView>& PhotosView() const noexcept { return photosView_; }

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  void OnSelectionChanged(const std::shared_ptr<Platform::Runtime::Object>& sender);

  std::shared_ptr<Platform::UI::ListView> photosView_;
  // Must stay below photosView_: members are destroyed in reverse order, and the hook refers to
  // that list's event.
  ViewHooks hooks_;
};

}  // namespace LumivaPro::Views
