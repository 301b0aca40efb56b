/*
 * Copies the manager's observable package list into a plain one, a null list becoming an empty
 * one.
 */
#include "catalogues/shop/ShopPackageSource.h"

namespace Lumiva::AppManager {

using Platform::Threading::Task;

Task<IShopPackageSource::Packages> ShopPackageSource::GetPackages(std::string category, std::string toolName) {
  return Listed(manager_, std::move(category), std::move(toolName));
}

// Static, with its own shared pointer to the manager, so the query does not depend on this source
// staying alive.
Task<IShopPackageSource::Packages> ShopPackageSource::Listed(std::shared_ptr<ShopManager> manager, std::string category,
                                                             std::string toolName) {
  auto packages = co_await manager->GetPackages(std::move(category), std::move(toolName));
  Packages listed;
  if (packages) listed.assign(packages->begin(), packages->end());
  co_return listed;
}

}  // namespace Lumiva::AppManager
