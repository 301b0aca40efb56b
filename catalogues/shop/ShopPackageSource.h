#pragma once

#include <memory>
#include <string>

#include "catalogues/shop/ShopManager.h"
#include "editor/workspace/IShopPackageSource.h"

namespace Lumiva::AppManager {

// The shop's package lists as the editor's panels and explorers reach them: a manager's marked
// catalogue, as a plain list.
class ShopPackageSource : public IShopPackageSource {
 public:
  explicit ShopPackageSource(std::shared_ptr<ShopManager> manager) : manager_(std::move(manager)) {}

  Platform::Threading::Task<Packages> GetPackages(std::string category, std::string toolName) override;

 private:
  static Platform::Threading::Task<Packages> Listed(std::shared_ptr<ShopManager> manager, std::string category,
                                                    std::string toolName);

  std::shared_ptr<ShopManager> manager_;
};

}  // namespace Lumiva::AppManager
