// The editor's panels over a real document on a real engine, 1920 × 1080 swap chain, on one
// thread. Targets, on one core:
// - the layer list of 100 photo layers, each with its thumbnail, from its creation to its first
//   drawn frame: under 50 ms;
// - a change of the current sprite with the rows' borders updated and the damaged rows redrawn:
//   under 4 ms;
// - a width typed into the dimension box of a 12-megapixel photo sprite and entered, to the
//   sprite's new size and its layer placed: under 1 ms; and on to the engine's presented frame,
//   reported beside bench_engine's frame with one changed full-frame layer (within 1.2 × of it).
//   BM_PhotoLayerResized_Drawn is that same frame without the box, for the ratio here.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/GroupResource.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/SpriteDimensionViewModel.h"
#include "editor/workspace/panels/LayerViewModel.h"
#include "engine/core/SwapChainPanel.h"
#include "foundation/io/VFile.h"
#include "pages/Views/LayerView.h"
#include "pages/Views/SpriteDimensionView.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/RenderThreads.h"
#include "platform/runtime/ServiceCollection.h"
#include "platform/ui/input/InputManager.h"
#include "platform/ui/rendering/ElementRenderer.h"
#include "platform/ui/window/Window.h"
#include "shell/ServiceLocator.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"

using namespace LumivaPro::Editor;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using Platform::UI::Window;

namespace {

constexpr int LayerCount = 100;
constexpr float SwapWidth = 1920, SwapHeight = 1080;

// A document on a real engine, one thread, and a window to show the panels in.
struct PanelsScene {
  PanelsScene() {
    dispatcher = Bench::PrepareProcess();
    LumivaPro::ServiceLocator::Configure(services);
    Bench::UseThreads(1);
    CanvasValues::SwapChainScaleStatic(1.0F);
    ImageSpriteViewModel::RegisterKind();
    service->SetUpEngine(panel, CanvasSize(SwapWidth, SwapHeight), {});
    model = std::make_shared<SpritesModel>(service, common);
    model->MaxSpriteSize(2147483648.0F);
    window = Window::Create({1280, 720});
    target = Platform::Graphics::Bitmap::Create({1280, 720});
  }

  void Run(const Platform::Threading::Task<>& task) {
    while (!task.IsCompleted())
      if (!dispatcher->RunOne()) dispatcher->WaitForWork(std::chrono::steady_clock::now() + std::chrono::milliseconds(2));
    task.Wait();
  }
  static std::shared_ptr<ResourceContext> PhotoItem(std::shared_ptr<Lumiva::IO::VFile> file) {
    auto item = std::make_shared<ResourceContext>();
    item->ResourceItemType = ResourceItemType::Photo;
    item->ResourceGroupId = Platform::Security::Guid::NewGuid();
    item->ItemVFile = std::move(file);
    return item;
  }
  // The hundred photo layers, each in a group of its own with its thumbnail, made once.
  void HundredLayers() {
    if (model->Sprites()->Count() >= LayerCount) return;
    auto resource = std::make_shared<GroupResource>();
    for (int i = 0; i < LayerCount; ++i)
      resource->ResourceItems.push_back(
          PhotoItem(Bench::WritePhotoJpeg("Layers/photo" + std::to_string(i) + ".jpg", 256, 192, i)));
    Run(model->GenerateSprite(resource));
  }
  // The photo sprite of the 12-megapixel picture, filling the swap chain's height, made once.
  const std::shared_ptr<SpriteViewModelBase>& LargeSprite() {
    if (large) return large;
    auto resource = std::make_shared<GroupResource>();
    resource->ResourceItems.push_back(PhotoItem(Bench::LargePhoto()));
    Run(model->GenerateSprite(resource));
    large = model->Sprites()->Items().back();
    large->Width(1440);
    large->Height(1080);
    large->IsSpriteDimensionLocked(true);
    PlaceAsItsFrame(*large);
    service->Draw();
    return large;
  }
  // The 12-megapixel photo alone on the board: its frame then compares like for like with the
  // engine's frame of one changed full-frame layer, not with a hundred more layers.
  const std::shared_ptr<SpriteViewModelBase>& LargeSpriteAlone() {
    const auto& sprite = LargeSprite();
    std::vector<std::shared_ptr<SpriteViewModelBase>> others;
    for (const auto& other : model->Sprites()->Items())
      if (other != sprite) others.push_back(other);
    for (const auto& other : others) model->Remove(other);
    while (dispatcher->RunOne()) {
    }
    service->Draw();
    return sprite;
  }
  // Where the sprite's frame puts its layer: the layers translate by their centres.
  static void PlaceAsItsFrame(SpriteViewModelBase& sprite) {
    sprite.RenderSprite({sprite.CanvasLeft() + sprite.Width() * 0.5, sprite.CanvasTop() + sprite.Height() * 0.5});
  }
  void Show(const std::shared_ptr<Platform::UI::UIElement>& view) {
    window->Content(view);
    window->UpdateLayout();
  }
  void Clear() {
    window->Content(nullptr);
    window->UpdateLayout();
    while (dispatcher->RunOne()) {
    }
  }

  Platform::Runtime::ServiceCollection services;
  std::shared_ptr<Platform::Threading::Dispatcher> dispatcher;
  std::shared_ptr<Inkora::SwapChainPanel> panel = std::make_shared<Inkora::SwapChainPanel>();
  std::shared_ptr<DXDrawingService> service = std::make_shared<DXDrawingService>();
  std::shared_ptr<Lumiva::Services::ICommonServices> common =
      std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>());
  std::shared_ptr<SpritesModel> model;
  std::shared_ptr<SpriteViewModelBase> large;
  std::shared_ptr<Window> window;
  std::shared_ptr<Platform::Graphics::Bitmap> target;
};

// Kept to the end of the process: an element tree must not outlive its thread's dispatcher.
PanelsScene& TheScene() {
  static auto* scene = new PanelsScene;
  return *scene;
}

std::shared_ptr<LumivaPro::Views::LayerView> NewLayerList(PanelsScene& scene) {
  auto layers = std::make_shared<LayerViewModel>(scene.model);
  auto view = LumivaPro::Views::LayerView::Create();
  view->Height(640);
  view->ViewModel(layers);
  return view;
}

void BM_LayerList_100LayersBuilt(benchmark::State& state) {
  auto& scene = TheScene();
  scene.HundredLayers();
  for (auto _ : state) {
    auto view = NewLayerList(scene);
    scene.Show(view);
    Platform::UI::ElementRenderer renderer;
    renderer.Draw(*scene.window, scene.target, 1);
    state.PauseTiming();
    state.counters["rows"] = static_cast<double>(view->BaseTreeView()->ItemCount());
    scene.Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LayerList_100LayersBuilt)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LayerList_CurrentSpriteChanged(benchmark::State& state) {
  auto& scene = TheScene();
  scene.HundredLayers();
  auto view = NewLayerList(scene);
  scene.Show(view);
  Platform::UI::ElementRenderer renderer;
  renderer.Draw(*scene.window, scene.target, 1);
  scene.window->TakeDamage();
  // The two top rows, taking turns.
  const auto& groups = *scene.model->SpritesGroups();
  const std::shared_ptr<SpriteViewModelBase> turns[] = {(*groups[0]->Sprites())[0], (*groups[1]->Sprites())[0]};
  std::size_t turn = 0;
  for (auto _ : state) {
    scene.model->SelectSprite(turns[turn++ % 2]);
    const auto damage = scene.window->TakeDamage();
    renderer.DrawRegion(*scene.window, scene.target, 1, damage.Rects());
  }
  scene.Clear();
}
BENCHMARK(BM_LayerList_CurrentSpriteChanged)->Unit(benchmark::kMillisecond)->UseRealTime();

// A width typed into the box and entered: two widths taking turns, so each entry is a change.
struct TypedWidth {
  explicit TypedWidth(PanelsScene& scene) : scene(scene) {
    sprite = scene.LargeSpriteAlone();
    scene.model->SelectSprite(sprite);
    panel->IsVisible(true);
    panel->CurrentSprite(sprite);
    view->ViewModel(panel);
    scene.Show(view);
    scene.window->Input().SetFocusedElement(view->WidthBox(), Platform::UI::FocusState::Keyboard);
  }
  ~TypedWidth() {
    scene.Clear();
    sprite->Width(1440);
    sprite->Height(1080);
    PanelsScene::PlaceAsItsFrame(*sprite);
  }
  void Enter() {
    view->WidthBox()->Text(turn++ % 2 ? "1440" : "1400");
    scene.window->Input().KeyDown(Platform::UI::VirtualKey::Enter);
    scene.window->Input().KeyUp(Platform::UI::VirtualKey::Enter);
    PanelsScene::PlaceAsItsFrame(*sprite);
  }

  PanelsScene& scene;
  std::shared_ptr<SpriteViewModelBase> sprite;
  std::shared_ptr<Workspace::SpriteDimensionViewModel> panel = std::make_shared<Workspace::SpriteDimensionViewModel>();
  std::shared_ptr<LumivaPro::Views::SpriteDimensionView> view = LumivaPro::Views::SpriteDimensionView::Create();
  int turn = 0;
};

void BM_DimensionBox_WidthTyped12Mp_SizeAndPlacement(benchmark::State& state) {
  TypedWidth typed(TheScene());
  for (auto _ : state) typed.Enter();
  state.counters["width"] = typed.sprite->Width();
}
BENCHMARK(BM_DimensionBox_WidthTyped12Mp_SizeAndPlacement)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DimensionBox_WidthTyped12Mp_Drawn(benchmark::State& state) {
  TypedWidth typed(TheScene());
  for (auto _ : state) {
    typed.Enter();
    typed.scene.service->Draw();
  }
}
BENCHMARK(BM_DimensionBox_WidthTyped12Mp_Drawn)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PhotoLayerResized_Drawn(benchmark::State& state) {
  auto& scene = TheScene();
  const auto& sprite = scene.LargeSpriteAlone();
  int turn = 0;
  for (auto _ : state) {
    sprite->Width(turn++ % 2 ? 1440.0F : 1400.0F);
    PanelsScene::PlaceAsItsFrame(*sprite);
    scene.service->Draw();
  }
  sprite->Width(1440);
  PanelsScene::PlaceAsItsFrame(*sprite);
}
BENCHMARK(BM_PhotoLayerResized_Drawn)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
