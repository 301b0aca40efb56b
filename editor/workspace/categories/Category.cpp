/*
 * Stores a category's items and search state, tells bound views about changes, and describes the
 * category to the JSON reader and the type registry. Setters that notify store the value first, so
 * a handler that reads the property back sees the new one. The JSON table sends "items" through
 * its setter, which gives items without an id one built from the category name.
 */
#include "editor/workspace/categories/Category.h"

#include "platform/json/ObservableCollectionCodec.h"
#include "platform/runtime/TypeBuilder.h"

namespace Lumiva::Editor::Categories {

// With category "Frames" and three items of which only the second has the id "x", the ids become
// "Frames0", "x" and "Frames1". The shared Detail objects themselves are changed, so assigning the
// list again keeps these ids, and so does a later change of category.
void Category::items(Detail::List value) {
  items_ = std::move(value);
  if (!items_) return;
  int counter = 0;
  for (const auto& detail : *items_) {
    if (!detail) continue;
    // DetailId() falls back to DetailUid, so an item that has only a DetailUid counts as having an
    // id and is left alone.
    auto id = detail->DetailId();
    if (id && !id->empty()) continue;
    detail->detailId = category() + std::to_string(counter++);
  }
}

void Category::StickerHashtags(ListOf<std::string> value) {
  stickerHashtags_ = std::move(value);
  NotifyPropertyChanged("StickerHashtags");
}

void Category::Children(ListOf<std::shared_ptr<LumivaPro::Network::StickerItemModel>> value) {
  children_ = std::move(value);
  NotifyPropertyChanged("Children");
  NotifyPropertyChanged("ShortCardItems");
}

void Category::SearchItemBlock(bool value) {
  searchItemBlock_ = value;
  NotifyPropertyChanged("SearchItemBlock");
}

void Category::SearchText(Text value) {
  searchText_ = std::move(value);
  NotifyPropertyChanged("SearchText");
}

void Category::CurrentHashTag(Text value) {
  currentHashTag_ = std::move(value);
  NotifyPropertyChanged("CurrentHashTag");
}

const Platform::Json::Members<Category>& Category::JsonMembers() {
  using Platform::Json::Members;
  // "items" must stay a Property, since mapping it to items_ would skip the numbering, and its key
  // must sort after "category", or the ids would lack their prefix. The notifying members are
  // mapped to their fields, so reading them does not run the setters.
  static const auto members = Members<Category>(Platform::Json::Policy::DataMembers)
                                  .ReadIn(Platform::Json::ReadOrder::OrdinalKeys)
                                  .Base<CategoryBase>()
                                  .Field("details", &Category::details)
                                  .Field("IsMainCategory", &Category::IsMainCategory)
                                  .Field("category_icon", &Category::category_icon)
                                  .Field("Stamps", &Category::Stamps)
                                  .Property("items", &Category::items, &Category::items)
                                  .Field("IconPath", &Category::IconPath)
                                  .Field("category", &Category::category_)
                                  .Field("is_local", &Category::is_local)
                                  .Field("StickerHashtags", &Category::stickerHashtags_)
                                  .Field("Children", &Category::children_)
                                  .Field("SearchItemBlock", &Category::searchItemBlock_)
                                  .Field("SearchText", &Category::searchText_)
                                  .Field("CurrentHashTag", &Category::currentHashTag_);
  return members;
}

}  // namespace Lumiva::Editor::Categories

PLATFORM_TYPE(Lumiva::Editor::Categories::Category) {
  using Lumiva::Editor::Categories::Category;
  // The details list exposed below is separate from items_, and the numbering in the items setter
  // does not run for it.
  type.Base<Lumiva::Editor::Categories::CategoryBase>();
  // The settings panel's lists show a category's items.
  type.ComputedProperty<Lumiva::Editor::Categories::Detail::List>(
      "details", [](const Platform::Runtime::Object& target) { return static_cast<const Category&>(target).details; });
}
