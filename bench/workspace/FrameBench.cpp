// The frames and the canvas at 1920 × 1080, one render thread (run it on one core):
// - UpdateSpriteView of fifty loaded frames, the per-frame work of the canvas view. Goal: the
//   fifty under 2 ms together.
// - One corner-handle step of a frame, then the drawing service's Draw. Goal: under 16.7 ms.
// - One body step of a group frame of twenty members, then Draw. Goal: under 16.7 ms.
// - SwapChainOnUpdated re-mapping fifty sprites to a new pixel size. Goal: under 16 ms.
// - One layout pass (a resize of the host) over nine collage-cell views and six static views,
//   each placing its sprite on the swap chain and rendering its layer there. Goal: under 2 ms.
//   The views' own layout work allocates nothing: "view_allocations" counts it over one pass.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "bench/support/CountedAllocations.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/CollageFrameSpriteViewModel.h"
#include "editor/document/RunoutSpriteViewModel.h"
#include "editor/document/DXDrawingService.h"
#include "editor/document/GroupResource.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/DrawingViewModel.h"
#include "editor/workspace/views/CollageFrameSpriteView.h"
#include "editor/workspace/views/GroupSpriteView.h"
#include "editor/workspace/views/NewTransformSpriteView.h"
#include "editor/workspace/views/StaticSpriteView.h"
#include "editor/workspace/views/SwapChainHost.h"
#include "engine/core/SwapChainPanel.h"
#include "foundation/io/VFile.h"
#include "platform/graphics/RenderThreads.h"
#include "platform/ui/input/ManipulationEventArgs.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/window/Window.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"

using namespace LumivaPro::Editor;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using LumivaPro::Views::GroupSpriteView;
using LumivaPro::Views::NewTransformSpriteView;
using Handle = LumivaPro::Views::TransformSpriteViewBase::Handle;
using namespace Platform::UI;

namespace {

constexpr float BoardWidth = 1920, BoardHeight = 1080;

// A document of placed sprites with a window and a host panel, driven from this thread. Default
// member initialisers make the window, host, panel and services before the constructor body runs;
// the body then fills in the dispatcher and the model. Benchmarks append their views to the host,
// call Pump() to settle them, and raise input through Start() and Step().
struct Canvas {
  explicit Canvas(int sprites) {
    dispatcher = Bench::PrepareProcess();
    Platform::Graphics::RenderThreads::Count(1);
    CanvasValues::SwapChainScaleStatic(1.0F);
    // The lambda captures this, so the registration must not outlive the object; the destructor
    // removes it. The rising seed gives the sprites different seeds, 1 to 50 for fifty of them.
    SpriteFactory::Register("ImageSpriteViewModel", [this](ToolType, auto services, auto) {
      return std::make_shared<Bench::PhotoSprite>(std::move(services), service, ++seed, 320, 240);
    });
    service->SetUpEngine(panel, CanvasSize(BoardWidth, BoardHeight), {});
    model = std::make_shared<SpritesModel>(service, common);
    auto resource = std::make_shared<GroupResource>();
    for (int i = 0; i < sprites; ++i) {
      auto item = std::make_shared<ResourceContext>();
      item->ResourceItemType = ResourceItemType::Photo;
      // A fresh id per item, so no two sprites share a resource group.
      item->ResourceGroupId = Platform::Security::Guid::NewGuid();
      resource->ResourceItems.push_back(item);
    }
    // Generation is asynchronous and must be finished here, because the loop below indexes the
    // model's sprites.
    Run(model->GenerateSprite(resource));
    model->MaxSpriteSize(2147483648.0F);
    for (int k = 0; k < sprites; ++k) {
      auto& sprite = *(*model->Sprites())[static_cast<std::size_t>(k)];
      sprite.IsPlaced(true);
      sprite.IsEnabled(true);
      sprite.Width(160);
      sprite.Height(120);
      sprite.CanvasLeft(20.0 + 180.0 * (k % 10));
      // Ten columns and five rows, with the row wrapping after fifty sprites. Sprite 49 lands at
      // left 20 + 180 * 9 = 1640 and top 20 + 200 * 4 = 820, so its far corner (1800, 940) is
      // still on the board.
      sprite.CanvasTop(20.0 + 200.0 * (k / 10 % 5));
    }
    host->Width(BoardWidth);
    host->Height(BoardHeight);
    LumivaPro::Views::SwapChainHost::SetIsHost(*host, true);
    window->Content(host);
    Pump();
  }
  // The order matters. The content is removed and the queue drained while the model and service
  // still exist, so unloading work can use them. The model is disposed before the service it was
  // built on, and the factory entry goes last, before the captured this becomes invalid.
  ~Canvas() {
    window->Content(nullptr);
    Pump();
    model->Dispose();
    service->Dispose();
    SpriteFactory::Unregister("ImageSpriteViewModel");
  }
  // Runs queued work until the task is complete. When nothing is queued it sleeps for at most 2 ms
  // and looks again, so a task completed on another thread is noticed even if it posts nothing
  // here.
  void Run(const Platform::Threading::Task<>& task) {
    while (!task.IsCompleted())
      if (!dispatcher->RunOne()) dispatcher->WaitForWork(std::chrono::steady_clock::now() + std::chrono::milliseconds(2));
    task.Wait();
  }
  // Stops as soon as the queue is empty and does not wait for work still running on other threads;
  // use Run() for that.
  void Pump() {
    while (dispatcher->RunOne()) {
    }
  }
  // Gives null when the sprite at the index is not a TransformSpriteBase.
  std::shared_ptr<TransformSpriteBase> Sprite(std::size_t index) const {
    return std::dynamic_pointer_cast<TransformSpriteBase>((*model->Sprites())[index]);
  }
  // Raises the event directly on the element, so hit testing and gesture recognition are not in
  // the timings. The one delta is passed twice. Corner steps carry their movement in the point and
  // leave the delta at its default; body steps do the reverse.
  static void Step(UIElement& element, Point now, ManipulationDelta delta = {}) {
    auto self = std::static_pointer_cast<UIElement>(element.shared_from_this());
    ManipulationDeltaRoutedEventArgs args(self, PointerDeviceType::Mouse, now, delta, delta, {});
    element.ManipulationDelta(self, args);
  }
  // Gives the element the point where the drag begins. The corner benchmark calls it once, before
  // its first step.
  static void Start(UIElement& element, Point start) {
    auto self = std::static_pointer_cast<UIElement>(element.shared_from_this());
    ManipulationStartedRoutedEventArgs args(self, PointerDeviceType::Mouse, start, {});
    element.ManipulationStarted(self, args);
  }

  int seed = 0;
  std::shared_ptr<Platform::Threading::Dispatcher> dispatcher;
  std::shared_ptr<Window> window = Window::Create({BoardWidth, BoardHeight});
  std::shared_ptr<Grid> host = std::make_shared<Grid>();
  std::shared_ptr<Inkora::SwapChainPanel> panel = std::make_shared<Inkora::SwapChainPanel>();
  std::shared_ptr<DXDrawingService> service = std::make_shared<DXDrawingService>();
  std::shared_ptr<Lumiva::Services::ICommonServices> common =
      std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>());
  // Null until the constructor body sets it. Declared last, it is the first member released,
  // before the service and common services it was made with.
  std::shared_ptr<SpritesModel> model;
};

void BM_UpdateSpriteView_50Frames(benchmark::State& state) {
  Canvas canvas(50);
  std::vector<std::shared_ptr<NewTransformSpriteView>> frames;
  for (std::size_t i = 0; i < 50; ++i) {
    auto frame = NewTransformSpriteView::Create();
    frame->ViewModel(canvas.Sprite(i));
    frame->SpritesModel(canvas.model);
    canvas.host->Children().Append(frame);
    frames.push_back(frame);
  }
  // Loading and layout of the new frames are drained here, so the loop times the updates and not
  // the set-up.
  canvas.Pump();
  // One pass covers all fifty frames, so a reported 1000 µs means 20 µs per frame.
  for (auto _ : state)
    for (const auto& frame : frames) frame->UpdateSpriteView();
}
BENCHMARK(BM_UpdateSpriteView_50Frames)->Unit(benchmark::kMicrosecond);

void BM_CornerHandleStep_Draw(benchmark::State& state) {
  Canvas canvas(50);
  auto frame = NewTransformSpriteView::Create();
  frame->ViewModel(canvas.Sprite(49));
  frame->SpritesModel(canvas.model);
  canvas.host->Children().Append(frame);
  canvas.Pump();
  auto& corner = *frame->HandleElement(Handle::RightBottom);
  Canvas::Start(corner, {8, 8});
  // Draws once ahead of the loop, so that first-draw work is not charged to the first timed step.
  canvas.service->Draw();
  // From the start point (8, 8) the pointer goes to x = 10, then to x = 6, and so on, so the size
  // swings about one value instead of drifting with the number of passes.
  double dx = 2;
  for (auto _ : state) {
    Canvas::Step(corner, {8 + dx, 8});
    canvas.service->Draw();
    dx = -dx;  // grow and shrink in turn, so that every step is judged alike
  }
}
BENCHMARK(BM_CornerHandleStep_Draw)->Unit(benchmark::kMillisecond);

void BM_GroupBodyStep_20Members_Draw(benchmark::State& state) {
  Canvas canvas(50);
  // Sprite 0 is made current and is also added by the loop, which starts at 0. The "members"
  // counter reports what the group really holds, so a duplicate or a lost member would show there.
  canvas.model->CurrentSprite(canvas.Sprite(0));
  for (std::size_t i = 0; i < 20; ++i) canvas.model->AddSpriteToSelection(canvas.Sprite(i), true);
  canvas.model->MakeGroup();
  auto group = canvas.model->CurrentGroup();
  group->UpdatePoints(nullptr, false, true);
  auto frame = GroupSpriteView::Create();
  frame->ViewModel(group);
  frame->SpritesModel(canvas.model);
  canvas.host->Children().Append(frame);
  canvas.Pump();
  auto& body = *frame->SpriteGroup();
  // A step with no translation, a scale of 1 and no rotation. It gets the first manipulation and
  // the first draw done before timing without moving the group.
  Canvas::Step(body, {}, ManipulationDelta{Point{0, 0}, 1, 0, 0});
  canvas.service->Draw();
  double dx = 2;
  for (auto _ : state) {
    Canvas::Step(body, {}, ManipulationDelta{Point{dx, 1}, 1, 0, 0});
    canvas.service->Draw();
    dx = -dx;
  }
  state.counters["members"] = static_cast<double>(group->Sprites()->Count());
}
BENCHMARK(BM_GroupBodyStep_20Members_Draw)->Unit(benchmark::kMillisecond);

void BM_SwapChainOnUpdated_50Sprites(benchmark::State& state) {
  Canvas canvas(50);
  Workspace::DrawingViewModel view(canvas.service, canvas.model);
  view.SetSize(BoardWidth, BoardHeight);
  const CanvasSize sizes[2] = {CanvasSize(BoardWidth, BoardHeight), CanvasSize(BoardWidth / 2, BoardHeight)};
  // Index of the size to change to; 1 - next is the size being left. The first pass goes from 1920
  // × 1080 to 960 × 1080 and the second goes back.
  int next = 1;
  canvas.service->GreenSwapChainOldPixelSize(sizes[0]);
  for (auto _ : state) {
    // Alternately a crop to half the width and back, each re-mapping every sprite.
    canvas.service->GreenSwapChainOldPixelSize(sizes[1 - next]);
    // The old size has to be recorded before this call and the update, because the re-mapping goes
    // from the old pixel size to the new one.
    canvas.service->SetUpSwapChainSize(sizes[next]);
    view.SwapChainOnUpdated();
    next = 1 - next;
  }
}
BENCHMARK(BM_SwapChainOnUpdated_50Sprites)->Unit(benchmark::kMicrosecond);

// A sprite of a registered kind made from `item` outside the document, as the views only need it set up.
std::shared_ptr<SpriteViewModelBase> OverlaySprite(Canvas& canvas, std::shared_ptr<ResourceContext> item,
                                                  std::optional<std::string> tool) {
  // The wait is that of Canvas::Run, written out because Run takes a task without a result. The
  // sprite is not added to the model, so the model's Dispose does not cover it and the caller must
  // dispose it.
  auto made = SpriteFactory::CreateSprite(std::move(item), canvas.common, canvas.service, std::move(tool));
  while (!made.IsCompleted())
    if (!canvas.dispatcher->RunOne()) canvas.dispatcher->WaitForWork(std::chrono::steady_clock::now() + std::chrono::milliseconds(2));
  return made.Result();
}

void BM_LayoutPass_9CellViews_6StaticViews(benchmark::State& state) {
  Canvas canvas(1);
  // Both kinds are registered before OverlaySprite asks the factory for sprites.
  CollageFrameSpriteViewModel::RegisterKind();
  RunoutSpriteViewModel::RegisterKind();
  CanvasValues::SwapChainActualSize(CanvasSize(BoardWidth, BoardHeight));
  const auto photo = Bench::WritePhotoJpeg("Photos/overlays.jpg", 640, 480, 5);
  // The board the overlays stand on, centred in the host, so a resize of the host moves them all.
  auto board = std::make_shared<Platform::UI::Canvas>();
  board->Width(1600);
  board->Height(900);
  canvas.host->Children().Append(board);
  std::vector<std::shared_ptr<SpriteViewModelBase>> sprites;
  std::vector<std::shared_ptr<LumivaPro::Views::CollageFrameSpriteView>> cellViews;
  std::vector<std::shared_ptr<LumivaPro::Views::StaticSpriteView>> staticViews;
  for (int cell = 0; cell < 9; ++cell) {
    // Cells are laid out in fractions of the whole, three to a row. The integer division and
    // remainder happen before the cast: cell 5 gives column 2 and row 1, so x = 2/3 and y = 1/3.
    const float x = static_cast<float>(cell % 3) / 3, y = static_cast<float>(cell / 3) / 3, side = 1.0F / 3;
    auto item = std::make_shared<ResourceContext>();
    item->ResourceItemType = ResourceItemType::Collage;
    item->ItemVFile = photo;
    item->CollageFramePath =
        std::make_shared<std::vector<Point>>(std::vector<Point>{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
    auto sprite = std::dynamic_pointer_cast<CollageFrameSpriteViewModel>(OverlaySprite(canvas, item, "CollageGridToolModel"));
    auto view = LumivaPro::Views::CollageFrameSpriteView::Create();
    view->ViewModel(sprite);
    board->Children().Append(view);
    sprites.push_back(sprite);
    cellViews.push_back(view);
  }
  for (int i = 0; i < 6; ++i) {
    auto item = std::make_shared<ResourceContext>();
    item->ResourceItemType = ResourceItemType::Stretch;
    item->Text = "Horizontal";
    item->ItemVFile = photo;
    auto sprite = std::dynamic_pointer_cast<StaticSpriteViewModel>(OverlaySprite(canvas, item, std::nullopt));
    sprite->CanvasLeft(200.0 * i);
    auto view = LumivaPro::Views::StaticSpriteView::Create();
    view->ViewModel(sprite);
    board->Children().Append(view);
    sprites.push_back(sprite);
    staticViews.push_back(view);
  }
  canvas.window->UpdateLayout();
  canvas.Pump();
  // Position of the first collage cell after the first layout, kept to prove that a resize really
  // moves the overlays.
  const Point placed = sprites.front()->RelativePositionToSwapChain();
  // Narrowing the host by 2 shifts the centred 1600-wide board by 1, from 160 to 159.
  canvas.host->Width(BoardWidth - 2);
  canvas.window->UpdateLayout();
  if (placed == Point{} || sprites.front()->RelativePositionToSwapChain() == placed)
    state.SkipWithError("the overlays do not follow the layout");
  double width = BoardWidth;
  for (auto _ : state) {
    // Switches between 1920 and 1918. Both are whole numbers that float and double hold exactly,
    // so the comparison with == is reliable.
    width = width == BoardWidth ? BoardWidth - 2 : BoardWidth;
    canvas.host->Width(width);
    canvas.window->UpdateLayout();
  }
  state.counters["views"] = static_cast<double>(sprites.size());
  // Counted after the timed loop by calling the views' layout handlers directly, so allocations by
  // the layout system itself stay out of the figure.
  const std::size_t before = Lumiva::Bench::AllocationsOnThisThread();
  for (const auto& view : cellViews) view->TransformSpriteView_LayoutUpdated();
  for (const auto& view : staticViews) view->StaticSpriteView_LayoutUpdated();
  // Since C++17 the right side of an assignment is evaluated first, so the map entry created for
  // this counter's name is not counted.
  state.counters["view_allocations"] = static_cast<double>(Lumiva::Bench::AllocationsOnThisThread() - before);
  // These sprites live outside the model, so they are disposed here, while the canvas and its
  // drawing service still exist.
  for (const auto& sprite : sprites) sprite->Dispose();
}
BENCHMARK(BM_LayoutPass_9CellViews_6StaticViews)->Unit(benchmark::kMicrosecond);

}  // namespace
