#pragma once

#include <cstdint>
#include <memory>

#include "catalogues/explorers/StickerItemModelBase.h"
#include "network/records/StickerItemModel.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/threading/Task.h"
#include "shell/BindableBase.h"

namespace Lumiva::ViewModels::ItemsExplorers {

// The signed-in user's sticker collections: the list is fetched once, and each load builds one
// section per collection with the first page of its stickers.
class UserStickersViewModel : public BindableBase {
 public:
  template <class T>
  using ListOf = std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<T>>>;
  using Task = Platform::Threading::Task<void>;

  static constexpr int PageSize = 30;

  UserStickersViewModel();

  const ListOf<LumivaPro::Network::StickerCollectionModel>& StickerCollections() const { return stickerCollections_; }
  void StickerCollections(ListOf<LumivaPro::Network::StickerCollectionModel> value);
  const ListOf<StickerItemModelBase>& CollectionItems() const { return collectionItems_; }
  void CollectionItems(ListOf<StickerItemModelBase> value);

  // A load that a Dispose overtook stops adding sections.
  Task Init();
  Task GetUserStickerCollectionTypes();
  Task InitCollectionItems(std::shared_ptr<LumivaPro::Network::StickerCollectionModel> collection);
  void Dispose();

 private:
  std::shared_ptr<UserStickersViewModel> Self();
  Task AddSection(std::shared_ptr<LumivaPro::Network::StickerCollectionModel> collection, std::uint64_t generation);

  ListOf<LumivaPro::Network::StickerCollectionModel> stickerCollections_;
  ListOf<StickerItemModelBase> collectionItems_;
  std::uint64_t generation_ = 0;
};

}  // namespace Lumiva::ViewModels::ItemsExplorers
