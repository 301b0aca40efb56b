#include "shell/StartupHooks.h"

#include "platform/runtime/GlobalSlot.h"

namespace LumivaPro {

namespace {
Platform::Runtime::GlobalSlot<StartupHooks::Account> g_account;
Platform::Runtime::GlobalSlot<StartupHooks::Managers> g_managers;

Platform::Threading::Task<void> RunManagers(StartupHooks::Managers hooks) {
  if (hooks.RequestAppSettings) co_await hooks.RequestAppSettings();
  if (hooks.InitRecents) co_await hooks.InitRecents();
}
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

void StartupHooks::SetManagers(Managers hooks) { g_managers.Set(std::move(hooks)); }

Platform::Threading::Task<void> StartupHooks::StartManagers() { return RunManagers(g_managers.Get()); }

}  // namespace LumivaPro
