#pragma once

#include <memory>
#include <string>

#include "catalogues/shop/ShopPackageModel.h"
#include "platform/runtime/Object.h"
#include "platform/threading/Task.h"

namespace Lumiva::AppManager {

// Asks the backend for the shop's packages of one category.
class ShopDataModelLoader : public Platform::Runtime::Object {
 public:
  using PackageList = std::shared_ptr<Platform::Runtime::ObservableCollection<std::shared_ptr<ShopPackageModel>>>;

  static std::shared_ptr<ShopDataModelLoader> Instance();

  // The packages of `typeName`, or null for a reply without a list. A failed request or an error
  // reply fails the task.
  Platform::Threading::Task<PackageList> CurrentTypePackages(std::string typeName);
};

}  // namespace Lumiva::AppManager
