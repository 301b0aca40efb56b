/*
 * Loads the pattern list and the background categories and keeps each in a process-wide slot. Both
 * methods answer from their slot unless an update is asked for, and fill it only after all loading
 * has succeeded, so a failed update leaves the earlier list in place.
 */
#include "editor/workspace/CacheManager.h"

#include "editor/workspace/IShopPackageSource.h"
#include "editor/workspace/categories/Category.h"
#include "platform/json/ObservableCollectionCodec.h"
#include "platform/runtime/GlobalSlot.h"
#include "shell/JsonResourcesReader.h"
#include "shell/ToolType.h"

namespace Lumiva::AppManager {

using Editor::Categories::Category;
using Editor::Categories::Detail;
using Editor::Categories::IPackageSupport;
template <class T>
using Task = Platform::Threading::Task<T>;

namespace {
Platform::Runtime::GlobalSlot<Detail::List> patterns;
Platform::Runtime::GlobalSlot<CacheManager::PackageList> backgroundCategories;
}  // namespace

Task<Detail::List> CacheManager::GetPatterns(bool isUpdate) {
  if (!isUpdate) {
    // A null list counts as nothing held, so the next call reads the file again.
    if (auto held = patterns.Get()) co_return held;
  }
  auto read = co_await LumivaPro::Common::JsonResourcesReader::ReadFromFileAsync<Detail::List>(PatternsFile);
  patterns.Set(read);
  co_return read;
}

Task<CacheManager::PackageList> CacheManager::GetBackgroundCategories(bool isUpdate) {
  if (!isUpdate) {
    if (auto held = backgroundCategories.Get()) co_return held;
  }
  auto custom = std::make_shared<Category>();
  custom->title(std::string(CustomPatternsTitle));
  custom->details = co_await LumivaPro::Common::JsonResourcesReader::ReadFromFileAsync<Detail::List>(BackgroundFile);
  auto all = std::make_shared<Platform::Runtime::ObservableCollection<std::shared_ptr<IPackageSupport>>>();
  // Added first, so the custom patterns stand ahead of all shop packages.
  all->Add(custom);
  // Without a shop the list holds the custom category alone and is kept like that; a shop
  // registered later appears only after a call with `isUpdate`.
  if (auto shop = IShopPackageSource::Current()) {
    auto packages = co_await shop->GetPackages(ShopCategory, LumivaPro::Editor::ToString(LumivaPro::Editor::ToolType::Canvas));
    for (auto& package : packages) all->Add(std::move(package));
  }
  auto list = std::make_shared<PackageList::element_type>(std::move(all), PageSize);
  backgroundCategories.Set(list);
  co_return list;
}

}  // namespace Lumiva::AppManager
