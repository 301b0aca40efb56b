/*
 * Lets overlapping callers of LoadAsync share one task, in which RunLoad awaits the derived
 * class's InternalLoadAsync. The mutex guards the shared task, while the loaded flag is atomic and
 * read without it. Each waiter drops the task once it ends, in success or failure.
 */
#include "editor/workspace/ItemExplorerViewModelBase.h"

#include "platform/net/NetworkInformation.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Explorers {

using Platform::Threading::Task;

Task<void> ItemExplorerViewModelBase::LoadAsync() {
  if (!Platform::Net::NetworkInformation::IsNetworkAvailable()) co_return;
  if (IsLoaded()) co_return;
  auto self = std::static_pointer_cast<ItemExplorerViewModelBase>(shared_from_this());
  Task<void> load;
  {
    std::lock_guard lock(mutex_);
    if (!inFlight_.IsValid()) inFlight_ = RunLoad(self);
    load = inFlight_;
  }
  try {
    co_await load;
  } catch (...) {
    self->Forget(load);
    throw;
  }
  self->Forget(load);
}

Task<void> ItemExplorerViewModelBase::RunLoad(std::shared_ptr<ItemExplorerViewModelBase> self) {
  co_await self->InternalLoadAsync();
  // Reached only when the load did not throw, and set before a waiter forgets the task, so a
  // failure leaves the flag false.
  self->IsLoaded(true);
}

// Only the load that finished is dropped, so that a later one is never mistaken for it.
void ItemExplorerViewModelBase::Forget(const Task<void>& load) {
  std::lock_guard lock(mutex_);
  if (inFlight_ == load) inFlight_ = {};
}

Task<void> ItemExplorerViewModelBase::UpdateExplorer() { return Task<>::CompletedTask(); }

}  // namespace LumivaPro::Explorers

PLATFORM_TYPE(LumivaPro::Explorers::ItemExplorerViewModelBase) { type.Base<Lumiva::ViewModelBaseNew>(); }
