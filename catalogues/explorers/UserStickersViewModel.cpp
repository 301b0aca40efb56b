/*
 * Fetches the user's sticker collections and builds one titled section of paged stickers for each,
 * in the order of the collections. Init gets the collections, which are requested only while none
 * are held, and then awaits AddSection for one after another. A section is shown once its first
 * page has come back. Dispose empties the sections and raises generation_, and a load begun under
 * an older value stops before it adds to the emptied list.
 */
#include "catalogues/explorers/UserStickersViewModel.h"

#include "catalogues/IncrementalLoadingCollectionV2.h"
#include "network/paging/PagingRequestController.h"
#include "network/replies/ReplyReading.h"
#include "network/replies/ResponseArray.h"
#include "network/replies/ResponseHandler.h"
#include "network/requests/LumivaRequestConnection.h"
#include "network/requests/RequestController.h"
#include "platform/runtime/TypeBuilder.h"

namespace Lumiva::ViewModels::ItemsExplorers {

using LumivaPro::Network::LumivaRequestConnection;
using LumivaPro::Network::StickerCollectionModel;
using LumivaPro::Network::StickerItemModel;
using Platform::Runtime::ObservableCollection;

UserStickersViewModel::UserStickersViewModel()
    : collectionItems_(std::make_shared<ObservableCollection<std::shared_ptr<StickerItemModelBase>>>()) {}

// Keeps the view model alive across the awaits below; the object must already be owned by a
// shared_ptr.
std::shared_ptr<UserStickersViewModel> UserStickersViewModel::Self() {
  return std::static_pointer_cast<UserStickersViewModel>(shared_from_this());
}

void UserStickersViewModel::StickerCollections(ListOf<StickerCollectionModel> value) {
  SetProperty(stickerCollections_, std::move(value), "StickerCollections");
}

void UserStickersViewModel::CollectionItems(ListOf<StickerItemModelBase> value) {
  SetProperty(collectionItems_, std::move(value), "CollectionItems");
}

UserStickersViewModel::Task UserStickersViewModel::Init() {
  auto self = Self();
  // Taken before the first await, so a Dispose during the collection request is noticed as well.
  const auto generation = self->generation_;
  co_await self->GetUserStickerCollectionTypes();
  // The local copy keeps this collection list alive through the loop, even if the property is
  // given another one meanwhile.
  auto collections = self->stickerCollections_;
  if (!collections) co_return;
  for (const auto& collection : collections->Items()) {
    // AddSection tests this again after its request; testing it here spares the request for the
    // next section when the load is already out of date.
    if (self->generation_ != generation) co_return;
    co_await self->AddSection(collection, generation);
  }
}

UserStickersViewModel::Task UserStickersViewModel::GetUserStickerCollectionTypes() {
  auto self = Self();
  // Dispose does not clear the collections, so a later Init skips this request and only rebuilds
  // the sections. An empty list is asked for again.
  if (self->stickerCollections_ && self->stickerCollections_->Count() > 0) co_return;
  auto controller = std::make_shared<LumivaPro::Network::RequestController>(&LumivaRequestConnection::GetUserStickerCollections);
  controller->ExtraHeaderProperty({"platform", "windows"});
  auto response = co_await controller->DoRequestAsync();
  auto stream = co_await LumivaPro::Network::ReplyReading::BodyAsync(response);
  LumivaPro::Network::ResponseHandlerArray<StickerCollectionModel> handler(*response, stream);
  // Returns without touching the property. If no collections were held before, Init then finds
  // none and builds nothing.
  if (handler.Error() || !handler.Result()) co_return;
  auto collections = std::make_shared<ObservableCollection<std::shared_ptr<StickerCollectionModel>>>();
  if (auto list = handler.Response()) {
    for (const auto& collection : *list) collections->Add(collection);
  }
  self->StickerCollections(std::move(collections));
}

// Uses the generation current at the call, so the section counts as part of the present load and
// is dropped if Dispose runs before its page arrives.
UserStickersViewModel::Task UserStickersViewModel::InitCollectionItems(std::shared_ptr<StickerCollectionModel> collection) {
  return AddSection(std::move(collection), generation_);
}

UserStickersViewModel::Task UserStickersViewModel::AddSection(std::shared_ptr<StickerCollectionModel> collection,
                                                              std::uint64_t generation) {
  auto self = Self();
  auto controller =
      std::make_shared<LumivaPro::Network::PagingRequestController>(&LumivaRequestConnection::GetCollectionItems);
  controller->RequestProperties(std::make_shared<LumivaPro::Network::RequestPropertyMap>(
      LumivaPro::Network::RequestPropertyMap{{"collection_id", collection->CollectionId.value_or("")}, {"type", "sticker"}}));
  // Replaces the controller's key names for page size and offset with those
  // LumivaRequestConnection defines. It has to happen before the first page is requested.
  controller->PageSizeKey = LumivaRequestConnection::LumivaPhotoPageSizeKey;
  controller->OffsetKey = LumivaRequestConnection::LumivaPhotoOffsetKey;
  auto stickers = std::make_shared<LumivaPro::Catalogues::IncrementalLoadingCollectionV2<StickerItemModel>>(
      std::move(controller), PageSize);
  // The page is fetched without being put into the list, which is why the loop below adds its
  // stickers. That leaves room to test the generation before anything is shown.
  auto first = co_await stickers->GetPagedItems();
  // An unload and a new load while the page was on its way: the new load builds its own.
  if (self->generation_ != generation) co_return;
  if (first) {
    for (auto& sticker : *first) stickers->Add(std::move(sticker));
  }
  // Also reached when no first page came back: the section then appears with its title and an
  // empty list.
  auto section = std::make_shared<StickerItemModelBase>();
  section->UserStickerItemModelsItems = stickers;
  section->Name(collection->Title);
  if (self->collectionItems_) self->collectionItems_->Add(std::move(section));
}

// The object stays usable: a later Init runs under the new generation. If a load began at 4, this
// makes it 5, and a page that arrives for 4 is thrown away.
void UserStickersViewModel::Dispose() {
  ++generation_;
  if (collectionItems_) collectionItems_->Clear();
}

}  // namespace Lumiva::ViewModels::ItemsExplorers

PLATFORM_TYPE(Lumiva::ViewModels::ItemsExplorers::UserStickersViewModel) {
  using M = Lumiva::ViewModels::ItemsExplorers::UserStickersViewModel;
  type.Base<Lumiva::BindableBase>();
  // The names match those the setters pass to SetProperty, so a change notice refers to a property
  // registered here. Renaming one means changing both places.
  type.Property("StickerCollections", &M::StickerCollections, &M::StickerCollections);
  type.Property("CollectionItems", &M::CollectionItems, &M::CollectionItems);
}
