#include "shell/StartupHooks.h"

#include "platform/runtime/GlobalSlot.h"

namespace LumivaPro {

namespace {
Platform::Runtime::GlobalSlot<StartupHooks::Account> g_account;
}  // namespace

void StartupHooks::SetAccount(Account hooks) { g_account.Set(std::move(hooks)); }

Platform::Threading::Task<void> StartupHooks::ReadUser() {
  auto hooks = g_account.Get();
  if (!hooks.ReadUser) return Platform::Threading::Task<>::CompletedTask();
  return hooks.ReadUser();
}

bool StartupHooks::IsSignedIn() {
  auto hooks = g_account.Get();
  return hooks.IsSignedIn && hooks.IsSignedIn();
}

}  // namespace LumivaPro
