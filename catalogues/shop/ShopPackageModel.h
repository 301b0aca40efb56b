/*
 * Holds one catalogue package as state that a view can bind to. The setters pass the field, the
 * new value and a property name to SetProperty, while the getters return references to the fields
 * or plain flags. Backend values and local flags live side by side; ShopManager updates the
 * installed flag after listing or downloading.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "catalogues/shop/ShopPackageItemModel.h"
#include "editor/workspace/categories/IPackageSupport.h"
#include "network/replies/Response.h"
#include "platform/json/ObservableCollectionCodec.h"
#include "platform/runtime/ObservableCollection.h"

namespace Lumiva::AppManager {

// One package of the shop's catalogue. Its id names its local folder, so the shop checks it before
// use (ShopManager::IsUsableName).
class ShopPackageModel : public LumivaPro::Network::Response, public Editor::Categories::IPackageSupport {
 public:
  using Text = std::optional<std::string>;
  using ItemList = std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<ShopPackageItemModel>>>;

  const Text& CategoryType() const { return categoryType_; }
  // The name is plain text that must match the one registered under PLATFORM_TYPE; the compiler
  // does not compare them.
  void CategoryType(Text value) { SetProperty(categoryType_, std::move(value), "CategoryType"); }
  const ItemList& Items() const { return items_; }
  void Items(ItemList value) { SetProperty(items_, std::move(value), "Items"); }
  // May hold no value: GetPackages then skips the package, and CheckPackage refuses it as an empty
  // name.
  const Text& ShopItemUid() const { return shopItemUid_; }
  void ShopItemUid(Text value) { SetProperty(shopItemUid_, std::move(value), "ShopItemUid"); }
  const Text& Name() const { return name_; }
  void Name(Text value) { SetProperty(name_, std::move(value), "Name"); }
  const Text& License() const { return license_; }
  void License(Text value) { SetProperty(license_, std::move(value), "License"); }
  const Text& Icon() const { return icon_; }
  void Icon(Text value) { SetProperty(icon_, std::move(value), "Icon"); }

  // Local state, never read from the reply.
  bool IsNotInstalled() const { return isNotInstalled_; }
  void IsNotInstalled(bool value) { SetProperty(isNotInstalled_, value, "IsNotInstalled"); }
  bool IsLoadingVisible() const { return isLoadingVisible_; }
  void IsLoadingVisible(bool value) { SetProperty(isLoadingVisible_, value, "IsLoadingVisible"); }

  // A new list of the first four items; empty without items.
  ItemList ShortDetails() const;

  static const Platform::Json::Members<ShopPackageModel>& JsonMembers();

 private:
  Text categoryType_;
  // May be null: ShortDetails then gives an empty list and DownloadPackage answers false.
  ItemList items_;
  Text shopItemUid_;
  Text name_;
  Text license_;
  Text icon_;
  // Must start as true, because GetPackages only clears it for packages it finds installed.
  bool isNotInstalled_ = true;
  bool isLoadingVisible_ = false;
};

}  // namespace Lumiva::AppManager
