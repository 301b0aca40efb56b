/*
 * Holds the functions and page types that other subsystems register for the start-up, one global
 * slot per group. A Set call replaces the whole group, and the callers here read the slot at the
 * moment of the call. Missing functions are skipped, so the start-up code needs no checks of its
 * own.
 */
#include "shell/StartupHooks.h"

#include "platform/runtime/GlobalSlot.h"

namespace LumivaPro {

namespace {
Platform::Runtime::GlobalSlot<StartupHooks::Account> g_account;
Platform::Runtime::GlobalSlot<StartupHooks::Managers> g_managers;
Platform::Runtime::GlobalSlot<StartupHooks::Pages> g_pages;

Platform::Runtime::GlobalSlot<StartupHooks::Analytics> g_analytics;

// Calls through to the registered hook, when there is one.

void AnalyticsCall(std::function<void()> StartupHooks::Analytics::*member) {
  // A copy, so the function stays alive while it runs even if SetAnalytics replaces the group
  // meanwhile.
  auto hook = g_analytics.Get().*member;
  if (hook) hook();
}

// What the shell calls: every member present, each calling the registered hook at the time.
const StartupHooks::Analytics g_analyticsCalls{
    [] { AnalyticsCall(&StartupHooks::Analytics::Start); },
    [] { AnalyticsCall(&StartupHooks::Analytics::Stop); },
    [] { AnalyticsCall(&StartupHooks::Analytics::LogAppOpen); },
    [] { AnalyticsCall(&StartupHooks::Analytics::LogAppInstall); },
    [] { AnalyticsCall(&StartupHooks::Analytics::LogAppUpdate); },
};

// The hooks are taken by value so that the coroutine's frame owns them across the awaits.
Platform::Threading::Task<void> RunManagers(StartupHooks::Managers hooks) {
  if (hooks.RequestAppSettings) co_await hooks.RequestAppSettings();
  if (hooks.InitRecents) co_await hooks.InitRecents();
}
}  // namespace

void StartupHooks::SetAccount(Account hooks) { g_account.Set(std::move(hooks)); }

Platform::Threading::Task<void> StartupHooks::ReadUser() {
  auto hooks = g_account.Get();
  // A finished task rather than an empty one, so the caller can await the result either way.
  if (!hooks.ReadUser) return Platform::Threading::Task<>::CompletedTask();
  return hooks.ReadUser();
}

bool StartupHooks::IsSignedIn() {
  auto hooks = g_account.Get();
  return hooks.IsSignedIn && hooks.IsSignedIn();
}

void StartupHooks::SetManagers(Managers hooks) { g_managers.Set(std::move(hooks)); }

Platform::Threading::Task<void> StartupHooks::StartManagers() { return RunManagers(g_managers.Get()); }

void StartupHooks::SetAnalytics(Analytics hooks) { g_analytics.Set(std::move(hooks)); }

// The reference may be kept from before SetAnalytics is called, since each member looks up the
// registered hook when it runs.
const StartupHooks::Analytics& StartupHooks::AnalyticsHooks() { return g_analyticsCalls; }

void StartupHooks::SetPages(Pages pages) { g_pages.Set(pages); }

StartupHooks::Pages StartupHooks::PageTypes() { return g_pages.Get(); }

}  // namespace LumivaPro
