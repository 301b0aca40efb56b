/*
 * Ties the item's accessors to the JSON keys of the shop's reply and to the run-time type table.
 * All three texts are read from JSON, but only PreviewUrl can be reached by name.
 */
#include "catalogues/shop/ShopPackageItemModel.h"

#include "platform/runtime/TypeBuilder.h"

namespace Lumiva::AppManager {

const Platform::Json::Members<ShopPackageItemModel>& ShopPackageItemModel::JsonMembers() {
  using M = ShopPackageItemModel;
  // Built on the first call and shared by later ones.
  static const auto members = Platform::Json::Members<M>(Platform::Json::Policy::MemberName)
                                  .Property("id", &M::Id, &M::Id)
                                  .Property("url", &M::Url, &M::Url)
                                  .Property("preview_url", &M::PreviewUrl, &M::PreviewUrl);
  return members;
}

}  // namespace Lumiva::AppManager

PLATFORM_TYPE(Lumiva::AppManager::ShopPackageItemModel) {
  type.Base<Platform::Runtime::Object>();
  // The shop's previews show each item's picture by name.
  type.Property("PreviewUrl", &Lumiva::AppManager::ShopPackageItemModel::PreviewUrl);
}
