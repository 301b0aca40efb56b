#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/workspace/categories/IPackageSupport.h"
#include "platform/threading/Task.h"

namespace Lumiva::AppManager {

// The shop's package lists as the editor's panels reach them. The shop registers itself; with
// none registered the panels show their packaged categories alone.
class IShopPackageSource {
 public:
  using Packages = std::vector<std::shared_ptr<Editor::Categories::IPackageSupport>>;

  virtual ~IShopPackageSource() = default;

  // The packages of the shop category `category` for the tool `toolName`, in the shop's order.
  // A failed request fails the task.
  virtual Platform::Threading::Task<Packages> GetPackages(std::string category, std::string toolName) = 0;

  // The registered shop; null before one registered.
  static std::shared_ptr<IShopPackageSource> Current();
  static void Current(std::shared_ptr<IShopPackageSource> source);
};

}  // namespace Lumiva::AppManager
