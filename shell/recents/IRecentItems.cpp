/*
 * Keeps the registered recents in one file-local slot, which the static getter and setter share,
 * so callers need no instance.
 */
#include "shell/recents/IRecentItems.h"

#include "platform/runtime/GlobalSlot.h"

namespace Lumiva::AppManager::Recents {

namespace {
Platform::Runtime::GlobalSlot<std::shared_ptr<IRecentItems>> current;
}  // namespace

std::shared_ptr<IRecentItems> IRecentItems::Current() { return current.Get(); }

void IRecentItems::Current(std::shared_ptr<IRecentItems> recents) { current.Set(std::move(recents)); }

}  // namespace Lumiva::AppManager::Recents
