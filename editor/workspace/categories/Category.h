#pragma once

#include <memory>
#include <optional>
#include <string>

#include "editor/workspace/categories/CategoryBase.h"
#include "editor/workspace/categories/Detail.h"
#include "network/records/Stamp.h"
#include "network/records/StickerItemModel.h"
#include "platform/runtime/ObservableCollection.h"

namespace Lumiva::Editor::Categories {

// A named group of catalogue items. Read base members first, then its own in ordinal order of
// their keys, so that "category" is known when "items" numbers the items.
class Category : public CategoryBase {
 public:
  template <class T>
  using ListOf = std::shared_ptr<Platform::Runtime::ObservableCollection<T>>;

  Detail::List details;
  bool IsMainCategory = false;
  Text category_icon;
  ListOf<std::shared_ptr<LumivaPro::Network::Stamp>> Stamps;
  Text IconPath;
  bool is_local = false;

  const Detail::List& items() const { return items_; }
  // Every item without a DetailId gets `category` and a running number, from 0 and counting only
  // the items numbered here, in list order.
  void items(Detail::List value);
  // "" while null or empty.
  std::string category() const { return category_.value_or(""); }
  void category(Text value) { category_ = std::move(value); }

  const ListOf<std::string>& StickerHashtags() const { return stickerHashtags_; }
  void StickerHashtags(ListOf<std::string> value);
  const ListOf<std::shared_ptr<LumivaPro::Network::StickerItemModel>>& Children() const { return children_; }
  // Notifies "Children", then "ShortCardItems".
  void Children(ListOf<std::shared_ptr<LumivaPro::Network::StickerItemModel>> value);
  bool SearchItemBlock() const { return searchItemBlock_; }
  void SearchItemBlock(bool value);
  const Text& SearchText() const { return searchText_; }
  void SearchText(Text value);
  const Text& CurrentHashTag() const { return currentHashTag_; }
  void CurrentHashTag(Text value);

  static const Platform::Json::Members<Category>& JsonMembers();

 private:
  Detail::List items_;
  Text category_;
  ListOf<std::string> stickerHashtags_;
  ListOf<std::shared_ptr<LumivaPro::Network::StickerItemModel>> children_;
  bool searchItemBlock_ = false;
  Text searchText_;
  Text currentHashTag_;
};

}  // namespace Lumiva::Editor::Categories
