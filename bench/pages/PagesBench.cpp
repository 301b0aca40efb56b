// The pages a user meets first. Targets, on one core: the sign-in page from its navigation to its
// first drawn frame under 50 ms; the preferences overlay from its opening to its drawn frame under
// 16 ms; the profile checks on a 2,048-character hostile e-mail address under 10 ms; 10,000 view
// changes of the incremental list under 1 ms in all.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/BenchFolders.h"
#include "pages/Views/ApplicationSettingsView.h"
#include "pages/Views/LoginRegisterView.h"
#include "platform/graphics/Bitmap.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/ui/lists/ScrollViewer.h"
#include "shell/controls/CustomIncrementalListView.h"
#include "platform/runtime/ServiceCollection.h"
#include "platform/runtime/Type.h"
#include "platform/threading/Dispatcher.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/rendering/ElementRenderer.h"
#include "platform/ui/window/Window.h"
#include "shell/ServiceLocator.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"
#include "start/preferences/UserSettingsViewModel.h"

namespace {

using namespace Platform::UI;

// A 1280 × 720 window on this thread's dispatcher, with the service locator configured.
struct Scene {
  Scene() {
    LumivaPro::ServiceLocator::Configure(services);
    dispatcher = Platform::Threading::Dispatcher::CreateForCurrentThread();
    window = Window::Create({1280, 720});
    target = Platform::Graphics::Bitmap::Create({1280, 720});
  }
  // Lays out and draws one frame, with a renderer that has kept nothing, as a first frame is.
  void Draw() {
    window->UpdateLayout();
    ElementRenderer renderer;
    renderer.Draw(*window, target, 1);
  }

  Lumiva::Bench::BenchFolders folders;
  Platform::Runtime::ServiceCollection services;
  std::shared_ptr<Platform::Threading::Dispatcher> dispatcher;
  std::shared_ptr<Window> window;
  std::shared_ptr<Platform::Graphics::Bitmap> target;
};

// Kept to the end of the process: an element tree must not outlive its thread's dispatcher.
Scene& TheScene() {
  static Scene* scene = new Scene;
  return *scene;
}

void BM_SignInPageToFirstFrame(benchmark::State& state) {
  auto& scene = TheScene();
  for (auto _ : state) {
    auto frame = std::make_shared<Frame>();
    scene.window->Content(frame);
    frame->Navigate(Platform::Runtime::Type::Of<LumivaPro::Views::LoginRegisterView>());
    scene.Draw();
    state.PauseTiming();
    scene.window->Content(nullptr);
    scene.dispatcher->RunUntilIdle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SignInPageToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_PreferencesOverlayToFrame(benchmark::State& state) {
  auto& scene = TheScene();
  auto settings = std::make_shared<Lumiva::ViewModels::ApplicationSettingsViewModel>(
      std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>()));
  for (auto _ : state) {
    auto view = LumivaPro::Views::ApplicationSettingsView::Create();
    view->ViewModel(settings);
    scene.window->Content(view);
    scene.Draw();
    state.PauseTiming();
    scene.window->Content(nullptr);
    scene.dispatcher->RunUntilIdle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PreferencesOverlayToFrame)->Unit(benchmark::kMillisecond);

void BM_ProfileChecksOnAHostileEmail(benchmark::State& state) {
  auto& scene = TheScene();
  auto profile = std::make_shared<Lumiva::ViewModels::AppSettingsExplorers::UserSettingsViewModel>();
  auto& model = *profile->Model();
  model.UserName("anna_k");
  model.Name("Anna");
  std::string hostile = "a@";
  while (hostile.size() + 3 < 2048) hostile += "a.";
  hostile += "a!!";
  model.Email(hostile);
  // The first failure's message stays open; later ones are dropped, as a second dialog is.
  for (auto _ : state) benchmark::DoNotOptimize(profile->Validate());
  scene.dispatcher->RunUntilIdle();
}
BENCHMARK(BM_ProfileChecksOnAHostileEmail)->Unit(benchmark::kMillisecond);

// The list's own work per view change, at the end of content whose height no longer changes: the
// scroll viewer reports a change of its view each time (the viewer's own move is not counted).
void BM_IncrementalListViewChanges(benchmark::State& state) {
  auto& scene = TheScene();
  auto list = std::make_shared<LumivaPro::UserControls::StraggeredView::CustomIncrementalListView>();
  list->Height(200);
  list->VerticalAlignment(VerticalAlignment::Top);
  auto rows = std::make_shared<Platform::Runtime::ObservableCollection<Platform::Runtime::Value>>();
  for (int i = 0; i < 40; ++i) rows->Add(Platform::Runtime::Value(std::to_string(i)));
  list->ItemsSource(Platform::Runtime::Value(std::static_pointer_cast<Platform::Runtime::Object>(rows)));
  scene.window->Content(list);
  scene.window->UpdateLayout();
  auto viewer = list->ScrollHost();
  const double end = viewer->ScrollableHeight();
  int requests = 0;
  list->MoreItemsRequested().add([&](const auto&, const auto&) { ++requests; });
  viewer->ChangeView(std::nullopt, end, std::nullopt);
  const std::shared_ptr<Platform::Runtime::Object> sender = viewer;
  const ScrollViewerViewChangedEventArgs change(false);
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) viewer->ViewChanged(sender, change);
  }
  benchmark::DoNotOptimize(requests);
  scene.window->Content(nullptr);
  scene.dispatcher->RunUntilIdle();
}
BENCHMARK(BM_IncrementalListViewChanges)->Unit(benchmark::kMillisecond);

}  // namespace
