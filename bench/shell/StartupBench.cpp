#include <benchmark/benchmark.h>

#include <memory>

#include "analytics/AnalyticsServices.h"
#include "bench/support/BenchFolders.h"
#include "network/accounts/Tandem.h"
#include "pages/PageServices.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/threading/Dispatcher.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/window/Window.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/App.h"
#include "shell/views/ExtendedSplashView.h"
#include "start/StartServices.h"

namespace {

// What the program does from its entry to the first page, in process: the application object and
// its window, the launch, the splash's start-up sequence over a fresh analytics store and no
// backend, until the first page has loaded. Each run starts in new folders with the subsystems
// registered anew.
void BM_LaunchToFirstPageLoaded(benchmark::State& state) {
  if (!Platform::UI::XamlReader::PackageFileExists(LumivaPro::Views::ExtendedSplashView::Address)) {
    state.SkipWithError("the package's markup is not found");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto saved = Platform::Runtime::GlobalSlots::SaveAll();
    {
      Lumiva::Bench::BenchFolders folders;
      LumivaPro::Analytics::ProvideServices();
      LumivaPro::Analytics::RegisterStartupHooks();
      LumivaPro::Network::Tandem::RegisterStartupHooks();
      Lumiva::AppManager::RegisterStartupHooks();
      LumivaPro::Views::RegisterStartupPages();
      auto dispatcher = Platform::Threading::Dispatcher::CreateForCurrentThread();
      Platform::Threading::Dispatcher::SetMain(dispatcher);
      state.ResumeTiming();

      auto window = Platform::UI::Window::Create();
      auto app = std::make_shared<LumivaPro::App>(window);
      auto delivery = app->ActivateAsync({});
      dispatcher->RunUntil([&] {
        auto frame = app->PageFrame();
        auto page = frame ? frame->Content().As<std::shared_ptr<Platform::UI::FrameworkElement>>() : nullptr;
        return app->IsExitRequested() || (page && page->IsLoaded());
      });

      state.PauseTiming();
      if (app->IsExitRequested()) state.SkipWithError("the start-up sequence failed");
      app.reset();
      window->Close();
      dispatcher->RunUntilIdle();
      dispatcher->Shutdown();
    }
    saved.Restore();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LaunchToFirstPageLoaded)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
