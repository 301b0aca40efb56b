/*
 * Keeps the registered shop in one global slot shared by the panels; registering again replaces
 * it, and registering null leaves none.
 */
#include "editor/workspace/IShopPackageSource.h"

#include "platform/runtime/GlobalSlot.h"

namespace Lumiva::AppManager {

namespace {
Platform::Runtime::GlobalSlot<std::shared_ptr<IShopPackageSource>> current;
}  // namespace

std::shared_ptr<IShopPackageSource> IShopPackageSource::Current() { return current.Get(); }

void IShopPackageSource::Current(std::shared_ptr<IShopPackageSource> source) { current.Set(std::move(source)); }

}  // namespace Lumiva::AppManager
