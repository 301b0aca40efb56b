#pragma once

#include <memory>

#include "catalogues/explorers/PhotoExplorerViewModel.h"
#include "pages/Views/ElementExplorers/ContainerHooks.h"
#include "pages/Views/ElementExplorers/ExplorerViewBase.h"
#include "pages/Views/FreeToEditPhotosView.h"
#include "platform/ui/layout/Grid.h"

namespace LumivaPro::Views::ElementExplorers {

// The add-photo tool's photos: the tile that picks the user's own files, the start screen's
// photo pages (recents, the user's photos and collections) in their editor state, and the
// free-to-edit browser. A photo picked on a page goes into the explorer's SelectedItem; the
// browser hands its picks to the explorer itself.
class PhotoExplorerView
    : public ExplorerListView<PhotoExplorerView, Lumiva::ViewModels::ItemsExplorers::PhotoExplorerViewModel> {
 public:
  static std::shared_ptr<PhotoExplorerView> Create();

  // The list of the photo pages.
  const std::shared_ptr<Platform::UI::ListView>& MyPhotosList() const noexcept { return parentListView_; }
  const std::shared_ptr<Platform::UI::Grid>& UploadBorder() const noexcept { return uploadBorder_; }
  const std::shared_ptr<LumivaPro::Views::FreeToEditPhotosView>& FreeToEditPhotos() const noexcept { return freeToEdit_; }

 protected:
  void Attach() override;
  void Detach() override;
  void Fill() override;

 private:
  void UploadBorder_Tapped();
  // Gives each realised page's view its page and hooks the photos picked there.
  void SyncPages();
  void Pick(Platform::Runtime::Value photo);

  std::shared_ptr<Platform::UI::Grid> uploadBorder_;
  std::shared_ptr<LumivaPro::Views::FreeToEditPhotosView> freeToEdit_;
  ContainerHooks recentClicks_;
  ContainerHooks userPhotoPicks_;
  ContainerHooks collectionPicks_;
  Platform::Runtime::EventToken uploadTapped_{}, layoutUpdated_{};
};

}  // namespace LumivaPro::Views::ElementExplorers
