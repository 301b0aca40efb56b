/*
 * Runs the start-up sequence from the splash page and ends the process if it fails. Create loads
 * the markup and hooks the loaded event, whose handler awaits RunStartupSequence. That builds the
 * shell model, waits for the background steps, sends the start events and navigates a new frame to
 * the first page. An exception from one of these steps comes back to the handler, which logs and
 * shows it.
 */
#include "shell/views/ExtendedSplashView.h"

#include <filesystem>
#include <string>

#include "platform/runtime/Package.h"
#include "platform/runtime/PlatformKind.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/App.h"
#include "shell/AppModel.h"
#include "shell/AppSettings.h"
#include "shell/LocalStorageManager.h"
#include "shell/LogManager.h"
#include "shell/Startup.h"
#include "shell/StartupHooks.h"
#include "shell/controls/MessageDialog.h"

namespace LumivaPro::Views {

using LumivaPro::Managers::LogManager;
using Platform::Threading::Task;

std::shared_ptr<ExtendedSplashView> ExtendedSplashView::Create() {
  auto view = std::make_shared<ExtendedSplashView>();
  Platform::UI::XamlReader::LoadComponent(*view, Address);
  // The view owns this handler, so a strong pointer in it would form a cycle and keep the page
  // alive.
  std::weak_ptr<ExtendedSplashView> weak = view;
  view->Loaded.add([weak](const auto&, const auto&) {
    if (auto self = weak.lock()) ExtendedSplashView_Loaded(self);
  });
  return view;
}

// The unnamed parameter still matters: the coroutine frame stores it, which keeps the page alive
// until the sequence ends.
Platform::Threading::FireAndForget ExtendedSplashView::ExtendedSplashView_Loaded(std::shared_ptr<ExtendedSplashView>) {
  auto app = App::Current();
  std::exception_ptr failure;
  try {
    co_await RunStartupSequence(app);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) co_return;
  // Logged before the dialog, so the cause is recorded even if the dialog cannot be shown.
  LogManager::LogError(failure);
  try {
    co_await Lumiva::Controls::MessageDialog::Create(FailureMessage)->ShowAsync();
  } catch (...) {
    // The process ends all the same.
    LogManager::LogError(std::current_exception());
  }
  if (app) app->Exit(1);
}

// The order matters: Init comes before CurrentModel is read, and the background steps finish
// before the sign-in state picks the first page.
Task<void> ExtendedSplashView::RunStartupSequence(std::shared_ptr<App> app) {
  AppModel::AppModel::Init(app, Platform::Runtime::PlatformKind::Windows);
  if (app) app->OnShellModelCreated();
  auto model = AppModel::AppModel::CurrentModel();
  model->SetCulture();
  co_await Platform::Threading::TaskFactory::Run([] { return InitializeInBackground(); });
  StartupHooks::AnalyticsHooks().Start();
  LogAnalytics();
  auto pageFrame = std::make_shared<Platform::UI::Frame>();
  model->Launch(pageFrame);
  auto pages = StartupHooks::PageTypes();
  auto first = StartupHooks::IsSignedIn() ? pages.Landing : pages.Login;
  // Without a first page type the frame is still handed over, just not navigated.
  if (first) pageFrame->Navigate(first, Platform::Runtime::Value(std::string()));
  if (app) app->OnStartupSequenceEnded(pageFrame);
}

Task<void> ExtendedSplashView::InitializeInBackground() {
  std::error_code error;
  // The error_code overload does not throw; a failed check counts as a missing file and leads to
  // ConfigureAsync too.
  if (!std::filesystem::exists(AppSettings::DatabaseFullPath(), error)) co_await Startup::ConfigureAsync();
  co_await StartupHooks::ReadUser();
  co_await StartupHooks::StartManagers();
}

void ExtendedSplashView::LogAnalytics() {
  const auto& analytics = StartupHooks::AnalyticsHooks();
  analytics.LogAppOpen();
  auto previous = AppModel::LocalStorageManager::GetValue<std::string>(AppVersionKey);
  auto current = Platform::Runtime::Package::Version().ToString();
  // With 1.2 stored and 1.3 running, the update event is sent and 1.3 stored; the next start finds
  // them equal and sends the open event alone.
  if (previous.empty()) {
    analytics.LogAppInstall();
    AppModel::LocalStorageManager::SetValue(AppVersionKey, current);
  } else if (previous != current) {
    analytics.LogAppUpdate();
    AppModel::LocalStorageManager::SetValue(AppVersionKey, current);
  }
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::ExtendedSplashView) {
  type.Base<Platform::UI::Page>();
  // Instances made through the type go through Create, so they get their markup and loaded
  // handler.
  type.Factory(&LumivaPro::Views::ExtendedSplashView::Create);
}
