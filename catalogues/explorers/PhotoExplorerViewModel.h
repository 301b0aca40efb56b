#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/workspace/IChooserPage.h"
#include "editor/workspace/IFreeToEditBrowser.h"
#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/runtime/Value.h"
#include "platform/threading/Task.h"
#include "platform/threading/UnhandledErrors.h"
#include "shell/recents/RecentItemData.h"

namespace Lumiva::IO {
class VFile;
}

namespace Lumiva::ViewModels::ItemsExplorers {

// The add-photo tool's explorer: it hosts the start screen's photo pages and free-to-edit
// browser, and hands a chosen photo (by address, from the recents or from the computer) to the
// editor, shrunk to 4K when it is bigger.
class PhotoExplorerViewModel : public LumivaPro::Explorers::ItemExplorerViewModelBase {
 public:
  using Page = std::shared_ptr<LumivaPro::Explorers::IChooserPage>;
  using Pages = std::shared_ptr<Platform::Runtime::ObservableCollection<Page>>;
  using File = std::shared_ptr<IO::VFile>;
  using Task = Platform::Threading::Task<void>;

  // Subscribes to the browser: make it with Create.
  PhotoExplorerViewModel();
  ~PhotoExplorerViewModel() override;
  static std::shared_ptr<PhotoExplorerViewModel> Create();

  const Pages& MyPhotosCollection() const { return myPhotosCollection_; }
  void MyPhotosCollection(Pages value);
  const std::shared_ptr<Platform::Runtime::ObservableCollection<std::string>>& Categories() const { return categories_; }
  void Categories(std::shared_ptr<Platform::Runtime::ObservableCollection<std::string>> value);
  bool IsOpenFte() const { return isOpenFte_; }
  // Also closes the other pop-up.
  void IsOpenFte(bool value);
  bool IsOpen() const { return isOpen_; }
  void IsOpen(bool value);
  const Platform::Runtime::Value& SelectedItem() const { return selectedItem_; }
  // A value (a recent item, a photo record or an address) starts its click flow, which clears
  // the selection again however it ends.
  void SelectedItem(Platform::Runtime::Value value);
  // Null when no chooser pages are registered.
  const std::shared_ptr<LumivaPro::Explorers::IFreeToEditBrowser>& FreeToEditViewModel() const { return freeToEdit_; }

  Task OnPhotoSelected(std::optional<std::string> url);
  Task OnRecentItemSelected(std::shared_ptr<AppManager::Recents::RecentItemData> item);
  Task MyComputerPhotos();
  Task CreateGroupResource(File file);
  Task AddAndUpdateRecents(std::vector<File> files);
  void FreeToEditPhotos();
  void CloseFtePopup();
  void ClosePopup();
  void OneDrivePhotos() {}
  void MyProfilePhotos() {}

 protected:
  Task InternalLoadAsync() override;

 private:
  std::shared_ptr<PhotoExplorerViewModel> Self();
  void Subscribe();
  Platform::Threading::FireAndForget OnItemSelected(Platform::Runtime::Value item);
  Platform::Threading::FireAndForget StartPhotoSelected(std::optional<std::string> url);
  Task SelectAsync(Platform::Runtime::Value item);
  // The hand-off of `files` as one group, together with the recents update.
  Task HandOverAndRemember(std::vector<File> files);
  Page RecentsPage() const;

  Pages myPhotosCollection_;
  std::shared_ptr<Platform::Runtime::ObservableCollection<std::string>> categories_;
  bool isOpenFte_ = false;
  bool isOpen_ = false;
  Platform::Runtime::Value selectedItem_;
  std::shared_ptr<LumivaPro::Explorers::IFreeToEditBrowser> freeToEdit_;
  Platform::Runtime::EventToken photoSelectedToken_{};
};

}  // namespace Lumiva::ViewModels::ItemsExplorers
