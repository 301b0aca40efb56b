/*
 * Describes a shop package in two tables, one with the JSON keys of the reply and one with the
 * names that bindings use, both through the same getters and setters. The two local flags stand
 * only in the second table and License only in the first, so a new field has to be entered in each
 * table that needs it.
 */
#include "catalogues/shop/ShopPackageModel.h"

#include <algorithm>

#include "platform/runtime/TypeBuilder.h"

namespace Lumiva::AppManager {

ShopPackageModel::ItemList ShopPackageModel::ShortDetails() const {
  auto list = std::make_shared<ItemList::element_type>();
  if (!items_) return list;
  // Three items give 3 and ten give 4, so the index stays inside the list. Only pointers are
  // copied: both lists share the same item models.
  const std::size_t count = std::min<std::size_t>(items_->Count(), 4);
  for (std::size_t i = 0; i < count; ++i) list->Add((*items_)[i]);
  return list;
}

const Platform::Json::Members<ShopPackageModel>& ShopPackageModel::JsonMembers() {
  using M = ShopPackageModel;
  static const auto members = Platform::Json::Members<M>(Platform::Json::Policy::MemberName)
                                  .Base<LumivaPro::Network::Response>()
                                  .Property("type", &M::CategoryType, &M::CategoryType)
                                  .Property("items", &M::Items, &M::Items)
                                  .Property("shop_item_uid", &M::ShopItemUid, &M::ShopItemUid)
                                  .Property("name", &M::Name, &M::Name)
                                  .Property("license", &M::License, &M::License)
                                  .Property("icon", &M::Icon, &M::Icon);
  return members;
}

}  // namespace Lumiva::AppManager

PLATFORM_TYPE(Lumiva::AppManager::ShopPackageModel) {
  using M = Lumiva::AppManager::ShopPackageModel;
  type.Base<LumivaPro::Network::Response>();
  type.Property("CategoryType", &M::CategoryType, &M::CategoryType);
  // Read by the shop rows' bindings.
  type.Property("Items", &M::Items, &M::Items);
  type.Property("ShopItemUid", &M::ShopItemUid, &M::ShopItemUid);
  type.Property("Name", &M::Name, &M::Name);
  type.Property("Icon", &M::Icon, &M::Icon);
  type.Property("IsNotInstalled", &M::IsNotInstalled, &M::IsNotInstalled);
  type.Property("IsLoadingVisible", &M::IsLoadingVisible, &M::IsLoadingVisible);
}
