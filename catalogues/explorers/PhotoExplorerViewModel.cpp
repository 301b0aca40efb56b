/*
 * Turns a click on a photo, whatever its source, into records for the editor's
 * ItemSelectedHandler. Setting SelectedItem picks a flow by the value's runtime type, while the
 * browser's event, the file chooser and CreateGroupResource enter on their own. Downloaded, chosen
 * and directly given files meet in HandOverAndRemember, which pairs the hand-off with the recents
 * update; a recent item goes straight to the hand-off. Loading has to come before the recents
 * update, since AddAndUpdateRecents works through the page that InternalLoadAsync puts first in
 * MyPhotosCollection.
 */
#include "catalogues/explorers/PhotoExplorerViewModel.h"

#include <cstdint>
#include <exception>

#include "catalogues/explorers/ExplorerHandOff.h"
#include "editor/document/LoadingScope.h"
#include "editor/document/ResourceSettings.h"
#include "editor/workspace/IChooserPages.h"
#include "editor/workspace/IFileChooser.h"
#include "foundation/io/VFile.h"
#include "network/records/Photo.h"
#include "platform/runtime/TypeBuilder.h"
#include "shell/recents/IRecentItems.h"
#include "shell/services/ImageService.h"

namespace Lumiva::ViewModels::ItemsExplorers {

using AppManager::Recents::IRecentItems;
using AppManager::Recents::RecentItemData;
using AppManager::Recents::RecentItemType;
using EditorStartedContext::Contexts::ResourceSettings;
using LumivaPro::Explorers::ChooserPageKind;
using LumivaPro::Explorers::IChooserPages;
using Platform::Runtime::ObservableCollection;

namespace {

// Each call makes a record of its own, so three files become three records, which the callers pass
// to HandOver in one vector.
ExplorerHandOff::Record PhotoResource(PhotoExplorerViewModel::File file) {
  auto record = ExplorerHandOff::NewRecord(std::move(file), LumivaPro::Editor::ToolKind::PhotoToolModel,
                                           LumivaPro::Editor::ResourceItemType::Photo);
  // Relies on NewRecord having supplied ResourceInitialSettings, which is used here without being
  // created.
  record->ResourceInitialSettings->Item(std::string(ResourceSettings::Stretch),
                                        Platform::Runtime::Value(std::string("Uniform 80")));
  return record;
}

}  // namespace

PhotoExplorerViewModel::PhotoExplorerViewModel()
    : categories_(std::make_shared<ObservableCollection<std::string>>()) {
  // A null freeToEdit_ is a legal state: Subscribe, the destructor and InternalLoadAsync each test
  // for it.
  if (auto pages = IChooserPages::Current()) freeToEdit_ = pages->CreateFreeToEdit();
  if (freeToEdit_) {
    freeToEdit_->IsAdvanced(true);
    freeToEdit_->VisualState("VisualState1");
  }
}

PhotoExplorerViewModel::~PhotoExplorerViewModel() {
  // The getter gives the browser out as a shared pointer, so it can outlive the explorer; its
  // handler is taken off here and not left registered.
  if (freeToEdit_) freeToEdit_->PhotoSelected().remove(photoSelectedToken_);
}

// Subscribing waits until make_shared has returned, because Subscribe calls Self, and
// shared_from_this has no owner to share while the constructor is still running.
std::shared_ptr<PhotoExplorerViewModel> PhotoExplorerViewModel::Create() {
  auto explorer = std::make_shared<PhotoExplorerViewModel>();
  explorer->Subscribe();
  return explorer;
}

void PhotoExplorerViewModel::Subscribe() {
  if (!freeToEdit_) return;
  // The explorer owns the browser, so a strong pointer captured in the browser's event would form
  // a cycle: neither object would be freed and the destructor that unsubscribes would not run.
  std::weak_ptr<PhotoExplorerViewModel> weak = Self();
  photoSelectedToken_ =
      freeToEdit_->PhotoSelected().add([weak](std::shared_ptr<LumivaPro::Explorers::PhotoSelectedEventArgs> args) {
        // An event that comes after the explorer is gone, or without arguments, is dropped.
        auto self = weak.lock();
        if (self && args) self->StartPhotoSelected(args->Url);
      });
}

// Coroutines keep this pointer in their frame, so the explorer stays alive across each co_await
// even when its view lets go of it. It works only on an explorer owned by a shared_ptr.
std::shared_ptr<PhotoExplorerViewModel> PhotoExplorerViewModel::Self() {
  return std::static_pointer_cast<PhotoExplorerViewModel>(shared_from_this());
}

void PhotoExplorerViewModel::MyPhotosCollection(Pages value) {
  SetProperty(myPhotosCollection_, std::move(value), "MyPhotosCollection");
}

void PhotoExplorerViewModel::Categories(std::shared_ptr<ObservableCollection<std::string>> value) {
  SetProperty(categories_, std::move(value), "Categories");
}

void PhotoExplorerViewModel::IsOpenFte(bool value) {
  SetProperty(isOpenFte_, value, "IsOpenFte");
  IsOpen(false);
}

void PhotoExplorerViewModel::IsOpen(bool value) { SetProperty(isOpen_, value, "IsOpen"); }

void PhotoExplorerViewModel::SelectedItem(Platform::Runtime::Value value) {
  SetProperty(selectedItem_, value, "SelectedItem");
  // An empty value only changes the property. That lets OnItemSelected clear the selection through
  // this same setter without starting another flow.
  if (!value.IsEmpty()) OnItemSelected(std::move(value));
}

void PhotoExplorerViewModel::FreeToEditPhotos() {
  IsOpenFte(true);
  IsOpen(false);
}

void PhotoExplorerViewModel::CloseFtePopup() {
  IsOpenFte(false);
  IsOpen(false);
}

void PhotoExplorerViewModel::ClosePopup() { IsOpen(false); }

PhotoExplorerViewModel::Task PhotoExplorerViewModel::InternalLoadAsync() {
  auto self = Self();
  if (self->freeToEdit_) co_await self->freeToEdit_->InitFreeToEditIfNeeded();
  auto pages = std::make_shared<ObservableCollection<Page>>();
  if (auto factory = IChooserPages::Current()) {
    // The order fixes the positions: with three pages made, the recents are at index 0 and the
    // user's pictures at 1. A page that cannot be made is skipped and the later ones move up, so
    // the kind is tested along with the index below; without UserPics, for instance,
    // UserCollection sits at 1 and is not mistaken for it.
    for (auto kind : {ChooserPageKind::Recents, ChooserPageKind::UserPics, ChooserPageKind::UserCollection}) {
      auto page = factory->CreatePage(kind);
      if (!page) continue;
      page->VisualState("EditorMode");
      pages->Add(std::move(page));
    }
  }
  // The pages are published before the recents are read, so RecentsPage already finds them during
  // that wait.
  self->MyPhotosCollection(pages);
  if (pages->Count() > 0 && (*pages)[0]->Kind() == ChooserPageKind::Recents) co_await (*pages)[0]->GetRecents();
  if (pages->Count() > 1 && (*pages)[1]->Kind() == ChooserPageKind::UserPics) (*pages)[1]->InitUserPics();
}

Platform::Threading::FireAndForget PhotoExplorerViewModel::OnItemSelected(Platform::Runtime::Value item) {
  auto self = Self();
  // The failure is kept until the selection has been cleared and is thrown again only then;
  // letting it leave the try block directly would skip the clearing.
  std::exception_ptr failure;
  try {
    co_await self->SelectAsync(std::move(item));
  } catch (...) {
    failure = std::current_exception();
  }
  self->SelectedItem(Platform::Runtime::Value());
  if (failure) std::rethrow_exception(failure);
}

Platform::Threading::FireAndForget PhotoExplorerViewModel::StartPhotoSelected(std::optional<std::string> url) {
  auto self = Self();
  co_await self->OnPhotoSelected(std::move(url));
}

// Returns the chosen flow's own task. A photo record is reduced to its address, so it takes the
// same path as a plain string; a value of another type completes at once with nothing done.
PhotoExplorerViewModel::Task PhotoExplorerViewModel::SelectAsync(Platform::Runtime::Value item) {
  if (item.Is<std::shared_ptr<RecentItemData>>()) return OnRecentItemSelected(item.As<std::shared_ptr<RecentItemData>>());
  if (item.Is<std::shared_ptr<LumivaPro::Network::Photo>>())
    return OnPhotoSelected(item.As<std::shared_ptr<LumivaPro::Network::Photo>>()->PhotoUrl());
  if (item.Is<std::string>()) return OnPhotoSelected(item.As<std::string>());
  return Platform::Threading::TaskFactory::CompletedTask();
}

PhotoExplorerViewModel::Task PhotoExplorerViewModel::OnPhotoSelected(std::optional<std::string> url) {
  auto self = Self();
  // Tested before the loading scope opens, so a missing or empty address leaves the pop-ups as
  // they are.
  if (!url || url->empty()) co_return;
  LumivaPro::Editor::LoadingScope loading;
  self->IsOpenFte(false);
  self->IsOpen(false);
  auto downloading = ExplorerHandOff::Download(*url, "the photo");
  auto file = co_await downloading;
  if (!file) co_return;
  // Set before the hand-off, because the same file object goes both to the editor and to the
  // recents store.
  file->SystemId(*url);
  file->Type(std::string("Photo"));
  // The downloader's copy is the application's own, so it may be shrunk in place.
  co_await Services::ImageService::ResizeBigImageTo4k(file);
  std::vector<File> files;
  files.push_back(std::move(file));
  co_await self->HandOverAndRemember(std::move(files));
}

PhotoExplorerViewModel::Task PhotoExplorerViewModel::OnRecentItemSelected(std::shared_ptr<RecentItemData> item) {
  auto self = Self();
  LumivaPro::Editor::LoadingScope loading;
  auto reading = ExplorerHandOff::RecentFile(std::move(item), "photo");
  auto file = co_await reading;
  if (!file) co_return;
  std::vector<ExplorerHandOff::Record> records;
  records.push_back(PhotoResource(std::move(file)));
  co_await ExplorerHandOff::HandOver(self->ItemSelectedHandler, std::move(records));
}

PhotoExplorerViewModel::Task PhotoExplorerViewModel::MyComputerPhotos() {
  auto self = Self();
  LumivaPro::Editor::LoadingScope loading;
  self->IsOpen(false);
  std::vector<std::string> types{".jpeg", ".jpg", ".png", ".bmp"};
  auto picked = co_await LumivaPro::Explorers::IFileChooser::Pick(std::move(types), RecentItemType::Photo);
  // Null entries go before the empty test, so a list of nulls ends like an empty pick. With {a,
  // null, b} two files remain and become two records of one hand-off.
  std::erase(picked, nullptr);
  if (picked.empty()) co_return;
  co_await self->HandOverAndRemember(std::move(picked));
}

PhotoExplorerViewModel::Task PhotoExplorerViewModel::CreateGroupResource(File file) {
  if (!file) {
    ExplorerHandOff::LogNoFile("no photo file was given");
    return Platform::Threading::TaskFactory::CompletedTask();
  }
  return HandOverAndRemember(std::vector<File>{std::move(file)});
}

PhotoExplorerViewModel::Task PhotoExplorerViewModel::HandOverAndRemember(std::vector<File> files) {
  std::vector<ExplorerHandOff::Record> records;
  // Copies the shared pointers, because the vector itself is moved to the recents update below;
  // moving it first would leave nothing to build records from.
  for (const auto& file : files) records.push_back(PhotoResource(file));
  std::vector<Task> both;
  both.push_back(ExplorerHandOff::HandOver(ItemSelectedHandler, std::move(records)));
  both.push_back(AddAndUpdateRecents(std::move(files)));
  // The returned task completes once both the hand-off and the recents update have ended.
  return Platform::Threading::TaskFactory::WhenAll(std::move(both));
}

// Null before loading, and also when the first page is of another kind.
PhotoExplorerViewModel::Page PhotoExplorerViewModel::RecentsPage() const {
  if (!myPhotosCollection_ || myPhotosCollection_->Count() == 0) return nullptr;
  const auto& first = (*myPhotosCollection_)[0];
  return first && first->Kind() == ChooserPageKind::Recents ? first : nullptr;
}

PhotoExplorerViewModel::Task PhotoExplorerViewModel::AddAndUpdateRecents(std::vector<File> files) {
  auto self = Self();
  auto page = self->RecentsPage();
  // Without a recents page the files are not stored either. With one, they are added one after
  // another in the given order and the page is read again once, after the last.
  if (!page) co_return;
  if (auto store = IRecentItems::Current()) {
    for (auto& file : files) co_await store->AddToRecent(std::move(file), nullptr);
  }
  co_await page->GetRecents();
}

}  // namespace Lumiva::ViewModels::ItemsExplorers

PLATFORM_TYPE(Lumiva::ViewModels::ItemsExplorers::PhotoExplorerViewModel) {
  type.Base<LumivaPro::Explorers::ItemExplorerViewModelBase>();
}
