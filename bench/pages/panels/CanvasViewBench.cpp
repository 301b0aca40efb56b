// The editor's canvas view over a real document on a real engine, 1920 × 1080 swap chain, in a
// 1280 × 720 window, on one thread. Targets, on one core:
// - an idle frame (the engine's draw and every transform frame's update) with 30 frames: under
//   2 ms, and nothing presented (the "presents" counter stays 0);
// - a tap over 50 overlapping sprites, from the pointer's press to the topmost one selected:
//   under 1 ms;
// - a resize of the canvas re-fitting 50 sprites: under 16 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/GroupResource.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/DrawingViewModel.h"
#include "engine/core/SwapChainPanel.h"
#include "foundation/io/VFile.h"
#include "pages/Views/DrawingView.h"
#include "platform/runtime/ServiceCollection.h"
#include "platform/ui/input/InputManager.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/media/GeneralTransform.h"
#include "platform/ui/window/Window.h"
#include "shell/ServiceLocator.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"

using namespace LumivaPro::Editor;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using Platform::UI::Window;

namespace {

// A canvas view showing `count` photo sprites, each with its frame shown, over a document of its own.
struct CanvasViewScene {
  explicit CanvasViewScene(int count) {
    dispatcher = Bench::PrepareProcess();
    LumivaPro::ServiceLocator::Configure(services);
    Bench::UseThreads(1);
    CanvasValues::SwapChainScaleStatic(1.0F);
    ImageSpriteViewModel::RegisterKind();
    service->SetUpEngine(std::make_shared<Inkora::SwapChainPanel>(), CanvasSize(1920, 1080), {});
    model = std::make_shared<SpritesModel>(service, common);
    model->MaxSpriteSize(2147483648.0F);
    canvas = std::make_shared<Workspace::DrawingViewModel>(service, model);
    canvas->IsTapEnabled(true);
    window = Window::Create({1280, 720});
    window->Activate();
    view = LumivaPro::Views::DrawingView::Create();
    view->ViewModel(canvas);
    window->Content(view);
    Settle();
    auto resource = std::make_shared<GroupResource>();
    for (int i = 0; i < count; ++i) {
      auto item = std::make_shared<ResourceContext>();
      item->ResourceItemType = ResourceItemType::Photo;
      item->ResourceGroupId = Platform::Security::Guid::NewGuid();
      item->ItemVFile = Bench::WritePhotoJpeg("Canvas/photo" + std::to_string(i) + ".jpg", 64, 48, i);
      resource->ResourceItems.push_back(std::move(item));
    }
    auto task = model->GenerateSprite(resource);
    while (!task.IsCompleted())
      if (!dispatcher->RunOne()) dispatcher->WaitForWork(std::chrono::steady_clock::now() + std::chrono::milliseconds(2));
    task.Wait();
    int i = 0;
    for (const auto& sprite : *model->Sprites()) {
      // Overlapping in a band, every frame shown, so that a tap has many bodies under it.
      sprite->Width(200);
      sprite->Height(150);
      sprite->CanvasLeft(100 + 4 * i);
      sprite->CanvasTop(100 + 2 * i);
      sprite->IsEnabled(true);
      ++i;
    }
    Settle();
    // The first frames settle the layers; afterwards nothing changes.
    for (int frame = 0; frame < 3; ++frame) window->RenderFrame();
  }
  void Settle() {
    window->UpdateLayout();
    while (dispatcher->RunOne()) {
    }
    window->UpdateLayout();
  }

  Platform::Runtime::ServiceCollection services;
  std::shared_ptr<Platform::Threading::Dispatcher> dispatcher;
  std::shared_ptr<DXDrawingService> service = std::make_shared<DXDrawingService>();
  std::shared_ptr<Lumiva::Services::ICommonServices> common =
      std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>());
  std::shared_ptr<SpritesModel> model;
  std::shared_ptr<Workspace::DrawingViewModel> canvas;
  std::shared_ptr<Window> window;
  std::shared_ptr<LumivaPro::Views::DrawingView> view;
};

// Kept to the end of the process: an element tree must not outlive its thread's dispatcher.
CanvasViewScene& CanvasSceneOf30() {
  static auto* scene = new CanvasViewScene(30);
  return *scene;
}
CanvasViewScene& CanvasSceneOf50() {
  static auto* scene = new CanvasViewScene(50);
  return *scene;
}

void BM_CanvasView_IdleFrame30Frames(benchmark::State& state) {
  auto& scene = CanvasSceneOf30();
  scene.window->Activate();
  const auto before = scene.view->FrameSurface()->PresentCount();
  for (auto _ : state) scene.window->RenderFrame();
  state.counters["frames"] = static_cast<double>(scene.view->RegisteredFrames().size());
  state.counters["presents"] = static_cast<double>(scene.view->FrameSurface()->PresentCount() - before);
}
BENCHMARK(BM_CanvasView_IdleFrame30Frames)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CanvasView_TapOver50Sprites(benchmark::State& state) {
  auto& scene = CanvasSceneOf50();
  scene.window->Activate();
  const auto origin = scene.view->SwapChainParentGrid()->TransformToVisual(nullptr)->TransformPoint({0, 0});
  // Two points far apart, taken in turn, so that no two taps make a double tap.
  const Platform::UI::Point points[] = {{origin.X + 290, origin.Y + 240}, {origin.X + 110, origin.Y + 110}};
  std::size_t turn = 0, selected = 0;
  auto& input = scene.window->Input();
  for (auto _ : state) {
    const auto at = points[turn++ % 2];
    input.PointerPressed({1, Platform::UI::PointerDeviceType::Mouse, at, Platform::UI::PointerButton::Left});
    input.PointerReleased({1, Platform::UI::PointerDeviceType::Mouse, at, Platform::UI::PointerButton::Left});
    while (scene.dispatcher->RunOne()) {
    }
    selected += scene.model->CurrentSprite() ? 1 : 0;
    // The document hides the frames of sprites it did not select; they stay shown here.
    state.PauseTiming();
    for (const auto& sprite : *scene.model->Sprites()) sprite->IsEnabled(true);
    scene.window->UpdateLayout();
    state.ResumeTiming();
  }
  state.counters["selected"] = static_cast<double>(selected);
}
BENCHMARK(BM_CanvasView_TapOver50Sprites)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CanvasView_Resize50Sprites(benchmark::State& state) {
  auto& scene = CanvasSceneOf50();
  scene.window->Activate();
  bool small = false;
  for (auto _ : state) {
    small = !small;
    scene.window->Resize(small ? Platform::UI::Size{1000, 560} : Platform::UI::Size{1280, 720});
    scene.window->UpdateLayout();
  }
  state.counters["sprites"] = static_cast<double>(scene.model->Sprites()->Count());
}
BENCHMARK(BM_CanvasView_Resize50Sprites)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
