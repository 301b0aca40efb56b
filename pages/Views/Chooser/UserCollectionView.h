/*
 * Shows collections and their photos through two lists and a back button, all driven by one view
 * model. The model and the chosen photo are dependency properties, so they can be bound from
 * outside.
 */
#pragma once

#include <memory>

#include "network/records/Photo.h"
#include "pages/Views/Chooser/ViewHooks.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/lists/ListViewBase.h"
#include "start/chooser/UserCollectionViewModel.h"

namespace LumivaPro::Views {

// The user's collections, then the photos of the one opened, with a way back. In the editor's
// photo explorer ("EditorMode") the selected photo is also SelectedItem.
class UserCollectionView : public Platform::UI::UserControl {
 public:
  using ViewModel_t = Lumiva::ViewModels::UserCollectionViewModel;
  using Photo_t = std::shared_ptr<LumivaPro::Network::Photo>;

  // Make instances through this method: a plain constructor call leaves the three parts null, and
  // loading the view needs them.
  static std::shared_ptr<UserCollectionView> Create();

  std::shared_ptr<ViewModel_t> ViewModel() const;
  void ViewModel(std::shared_ptr<ViewModel_t> value);
  static const Platform::UI::DependencyProperty& ViewModelProperty();
  // Null until a photo is picked in "EditorMode"; in other modes the view itself does not write
  // it.
  Photo_t SelectedItem() const;
  void SelectedItem(Photo_t value);
  static const Platform::UI::DependencyProperty& SelectedItemProperty();

  const std::shared_ptr<Platform::UI::ListView>& CollectionsView() const noexcept { return collectionsView_; }
  const std::shared_ptr<Platform::UI::ListView>& ImagesListView() const noexcept { return imagesListView_; }
  const std::shared_ptr<Platform::UI::Button>& BackBtn() const noexcept { return backBtn_; }

 protected:
  void OnLoadedStateChanged(bool loaded) override;

 private:
  void OnCollectionClicked(const Platform::Runtime::Value& clicked);
  void OnPhotoSelectionChanged();

  std::shared_ptr<Platform::UI::ListView> collectionsView_;
  std::shared_ptr<Platform::UI::ListView> imagesListView_;
  std::shared_ptr<Platform::UI::Button> backBtn_;
  // Declared after the parts so that it is destroyed first, removing the handlers while the
  // controls are still held.
  ViewHooks hooks_;
};

}  // namespace LumivaPro::Views
