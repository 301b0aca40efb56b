#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "catalogues/shop/ShopDataModelLoader.h"
#include "catalogues/shop/ShopDownloader.h"
#include "catalogues/shop/ShopPackageModel.h"
#include "platform/runtime/Object.h"
#include "platform/threading/AsyncSemaphore.h"
#include "platform/threading/SemaphorePermit.h"
#include "platform/threading/Task.h"

namespace Lumiva::AppManager {

// Lists the shop's packages of a category, tells which are on the device and downloads a package
// item by item into its own folder "shopresourcesLM/<type>/<id>". Package ids and types come from
// the shop and become folder names, so each is checked before any folder is made, and a package
// is checked whole before anything is written. A package counts as installed once a marker,
// written after its last item, lies in its folder; a half-finished download can thus be finished
// later, reusing the items it already has.
//
// The operations that use the current package downloader run one at a time, so an overlapping
// call can never re-key one package's items into another's caches.
class ShopManager : public Platform::Runtime::Object {
 public:
  using Package = std::shared_ptr<ShopPackageModel>;
  using PackageList = ShopDataModelLoader::PackageList;
  using Item = std::shared_ptr<ShopPackageItemModel>;
  using File = std::shared_ptr<IO::VFile>;

  static constexpr const char* shopFolderName = "shopresourcesLM";
  static constexpr const char* shopResource = "Resources";
  static constexpr const char* shopIconResource = "IconResources";
  static constexpr const char* CompletionMarker = "package.complete";
  static constexpr std::size_t MaxPackageItems = 500;

  ShopManager() = default;
  ~ShopManager() override = default;

  // Whether a package id or type can name one folder: not empty, ".", "..", and without "\", "/",
  // ":", NUL or another control character.
  static bool IsUsableName(std::string_view name);
  // Refuses a package that would not stay in its folder or would fill the disk with an argument
  // error: unusable id or type, more than MaxPackageItems items, an item without an id or an http
  // or https address, a preview that is neither empty nor http or https.
  static void CheckPackage(const ShopPackageModel& package, std::string_view type);
  // The parts of that check for a type and package id, and for one item.
  static void CheckFolderNames(std::string_view type, std::string_view packageId);
  static void CheckItem(const Item& item);
  static bool IsWebAddress(std::string_view text);

  // The packages of the catalogue `typeName`, those installed for `type` marked. A reply without
  // a list gives an empty list; a failed request fails the task.
  virtual Platform::Threading::Task<PackageList> GetPackages(std::string typeName, std::string type);
  // The item's file of package `packageId`: from the package's cache, else downloaded.
  virtual Platform::Threading::Task<File> GetShopCachedItemById(Item item, std::string type, std::string packageId);
  // The ids of the packages installed for `type`; none for an unusable type or an unreadable folder.
  virtual Platform::Threading::Task<std::vector<std::string>> GetCachedPackagesNames(std::string type);
  // False for a package without items (nothing is made); true once every item is cached and the
  // package is marked installed. A failing item fails the task; the items before it stay cached.
  virtual Platform::Threading::Task<bool> DownloadPackage(Package package, std::string toolType);

  // The catalogue as the backend gives it, unmarked.
  Platform::Threading::Task<PackageList> GetAllPackagesByType(std::string typeName);
  // Downloads, then sets IsNotInstalled to the opposite of the result; a failure leaves it.
  Platform::Threading::Task<void> DownloadPackageByType(Package package, std::string toolType);

  // Makes the downloader of a package, kept as the current one; an argument error for an unusable
  // id or type.
  void InitShopDownloader(const std::string& packageId, const std::string& toolType);
  // The item's file and preview downloaded through the current downloader, then both re-keyed to
  // the item's id.
  Platform::Threading::Task<File> DownloadPackageItem(Item item);

  std::shared_ptr<ShopDownloader> Downloader() const;

 protected:
  // One operation at a time, in the order they asked: an operation awaits a permit, then holds it
  // in a SemaphorePermit until it ends.
  const std::shared_ptr<Platform::Threading::AsyncSemaphore> turns_ =
      std::make_shared<Platform::Threading::AsyncSemaphore>(1, 1);

  void Downloader(std::shared_ptr<ShopDownloader> downloader, std::string type, std::string packageId);

 private:
  static Platform::Threading::Task<File> DownloadItemWith(std::shared_ptr<ShopDownloader> downloader, Item item);

  mutable std::mutex mutex_;
  std::shared_ptr<ShopDownloader> downloader_;
  std::string downloaderType_;
  std::string downloaderPackage_;
};

}  // namespace Lumiva::AppManager
