#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "editor/document/GroupResource.h"
#include "platform/runtime/Object.h"
#include "platform/threading/Task.h"
#include "shell/ViewModelBaseNew.h"

namespace LumivaPro::Explorers {

// The base of every element explorer: one load per explorer object, made only with a network
// interface, and the hand-off through which a picked item reaches the editor.
class ItemExplorerViewModelBase : public Lumiva::ViewModelBaseNew {
 public:
  using ItemSelected = std::function<Platform::Threading::Task<void>(std::shared_ptr<Platform::Runtime::Object>)>;

  ItemSelected ItemSelectedHandler;
  std::shared_ptr<Editor::GroupResource> StartResource;

  // Loads once. Without a network interface nothing loads and a later call tries again; calls
  // that overlap share the load in flight; a failed load reaches every caller waiting on it and
  // leaves the explorer unloaded, so the next call loads again.
  Platform::Threading::Task<void> LoadAsync();
  // Refreshes for the current state; nothing to do here.
  virtual Platform::Threading::Task<void> UpdateExplorer();
  // Releases an explorer's own lists and subscriptions; the base holds none.
  virtual void Dispose() {}

 protected:
  ItemExplorerViewModelBase() = default;

  virtual Platform::Threading::Task<void> InternalLoadAsync() = 0;

  // Any thread may read it.
  bool IsLoaded() const { return isLoaded_.load(); }
  void IsLoaded(bool value) { isLoaded_.store(value); }

 private:
  static Platform::Threading::Task<void> RunLoad(std::shared_ptr<ItemExplorerViewModelBase> self);
  void Forget(const Platform::Threading::Task<void>& load);

  std::atomic<bool> isLoaded_ = false;
  std::mutex mutex_;
  Platform::Threading::Task<void> inFlight_;
};

}  // namespace LumivaPro::Explorers
