/*
 * Holds two paging lists behind one page: the user's collections, and the photos of the one
 * opened. Each Init method builds a new list over a controller from UserCollectionPaging and swaps
 * it in whole through a setter that notifies only on a different pointer. Neither switches the
 * view; the caller does that with SetVisibility.
 */
#include "start/chooser/UserCollectionViewModel.h"

#include <utility>

#include "catalogues/IncrementalLoadingCollectionV2.h"
#include "network/requests/LumivaRequestConnection.h"
#include "platform/runtime/TypeBuilder.h"

namespace Lumiva::ViewModels {

using LumivaPro::Network::LumivaRequestConnection;
using LumivaPro::Network::PagingRequestController;

namespace {
// The same PageSize goes into the controller here and into the list built over it, so change both
// together or requests and list would count pages differently.
std::shared_ptr<PagingRequestController> UserCollectionPaging(LumivaPro::Network::GetUrlDelegate url) {
  auto controller = std::make_shared<PagingRequestController>(std::move(url));
  controller->PageSizeKey = LumivaRequestConnection::LumivaPhotoPageSizeKey;
  controller->OffsetKey = LumivaRequestConnection::LumivaPhotoOffsetKey;
  controller->PageSize(UserCollectionViewModel::PageSize);
  return controller;
}
}  // namespace

UserCollectionViewModel::UserCollectionViewModel(std::shared_ptr<Services::ICommonServices> commonServices)
    : ChooserItemViewModel(std::move(commonServices)) {
  // The cell size follows the page's state and, inside the chooser, its item size.
  PropertyChanged().add([this](const auto&, const auto& args) {
    // CollectionItemSize is computed and has no setter of its own, so without this forwarding
    // bound views would keep the old size.
    if (args.PropertyName() == "ItemSize" || args.PropertyName() == "VisualState")
      NotifyPropertyChanged("CollectionItemSize");
  });
}

double UserCollectionViewModel::CollectionItemSize() const {
  // With an ItemSize of 180, EditorMode still gives 264, while any other state gives 180.
  return VisualState() == "EditorMode" ? EditorCollectionItemSize : ItemSize();
}

void UserCollectionViewModel::Collection(std::shared_ptr<Collections> value) {
  if (value == collection_) return;
  collection_ = std::move(value);
  NotifyPropertyChanged("Collection");
}

void UserCollectionViewModel::PhotoCollection(std::shared_ptr<Photos> value) {
  if (value == photoCollection_) return;
  photoCollection_ = std::move(value);
  NotifyPropertyChanged("PhotoCollection");
}

void UserCollectionViewModel::InitUserCollection() {
  Collection(std::make_shared<LumivaPro::Catalogues::IncrementalLoadingCollectionV2<LumivaPro::Network::UserCollectionItem>>(
      UserCollectionPaging(&LumivaRequestConnection::GetUserCollection), PageSize));
}

void UserCollectionViewModel::InitCollectionItems(std::string id, std::string title) {
  // Cleared first so the previous collection's title does not stand over the new list; for "Cats"
  // the title ends as "Collections > Cats".
  Title("");
  auto controller = UserCollectionPaging(&LumivaRequestConnection::GetCollectionItems);
  // The id is fixed in this controller, so opening another collection takes a new controller and a
  // new list.
  controller->RequestProperties(std::make_shared<LumivaPro::Network::RequestPropertyMap>(
      LumivaPro::Network::RequestPropertyMap{{"collection_id", std::move(id)}}));
  PhotoCollection(std::make_shared<LumivaPro::Catalogues::IncrementalLoadingCollectionV2<LumivaPro::Network::Photo>>(
      std::move(controller), PageSize));
  Title("Collections > " + title);
}

void UserCollectionViewModel::SetVisibility(bool isVisible) {
  // The flags change one after the other: going to the photos, both are false for a moment; going
  // back, both are true.
  IsCollectionVisible(isVisible);
  IsItemVisible(!isVisible);
}

void UserCollectionViewModel::Dispose() {
  ChooserItemViewModel::Dispose();
  // Either list is null if its Init method was never called.
  if (collection_) collection_->Clear();
  if (photoCollection_) photoCollection_->Clear();
}

}  // namespace Lumiva::ViewModels

PLATFORM_TYPE(Lumiva::ViewModels::UserCollectionViewModel) {
  using M = Lumiva::ViewModels::UserCollectionViewModel;
  type.Base<Lumiva::ViewModels::ChooserItemViewModel>();
  type.Property("Collection", &M::Collection);
  type.Property("PhotoCollection", &M::PhotoCollection);
  type.Property("Title", &M::Title, &M::Title);
  type.Property("IsCollectionVisible", &M::IsCollectionVisible, &M::IsCollectionVisible);
  type.Property("IsItemVisible", &M::IsItemVisible, &M::IsItemVisible);
  type.Property("CollectionItemSize", &M::CollectionItemSize);
}
