/*
 * Maps each dialog kind to a factory under a mutex and runs the matching factory on request.
 */
#include "platform/runtime/Exceptions.h"
#include "shell/services/IDialogService.h"

namespace Lumiva::Services {

void DialogService::Register(std::string kind, Factory factory) {
  if (!factory) throw Platform::Runtime::ArgumentNullException("factory");
  std::lock_guard lock(mutex_);
  factories_[std::move(kind)] = std::move(factory);
}

void DialogService::Unregister(const std::string& kind) {
  std::lock_guard lock(mutex_);
  factories_.erase(kind);
}

Platform::Threading::Task<Platform::Runtime::Value> DialogService::ShowAsync(std::string kind,
                                                                             Platform::Runtime::Value parameter) {
  // A copy, so that the factory runs after the lock is released. It may then register kinds or
  // open another dialog without deadlocking, and unregistering its kind meanwhile does not destroy
  // it.
  Factory factory;
  {
    std::lock_guard lock(mutex_);
    auto found = factories_.find(kind);
    if (found != factories_.end()) factory = found->second;
  }
  if (!factory)
    throw Platform::Runtime::InvalidOperationException("No dialog is registered for the kind \"" + kind + "\".");
  co_return co_await factory(parameter);
}

}  // namespace Lumiva::Services
