// The tools' own work, on one core (run under taskset, render threads set to one):
// - The tool box's first read of its 24 tools from a fresh editor scope.
// - A tool switch's tool side: Start of the photo, eraser and brushes tools with a photo current
//   (the brushes tool with a brush layer current, and apart from it the brush layer it makes).
//   Goal: under 16 ms each.
// - A lasso release with 2,000 points on a 12-megapixel photo, up to the presented frame, next to
//   the lasso eraser brush fed the same touches directly. Goal: the tool adds under 10 %. The
//   sprite's first erase, which also copies its picture for the eraser bar, is the first_ms counter.
// - A shape release of a 200-segment shape on a 1920 × 1080 photo, up to the presented frame.
//   Goal: under 100 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "editor/document/BrushSpriteViewModel.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/DXDrawingService.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/SpritesModel.h"
#include "editor/document/plugins/PluginTools.h"
#include "editor/workspace/IToolHost.h"
#include "editor/workspace/ToolBoxViewModel.h"
#include "editor/workspace/WorkspaceServices.h"
#include "editor/workspace/tools/BrushesToolModel.h"
#include "editor/workspace/tools/LassoToolModel.h"
#include "editor/workspace/tools/ShapeEraseToolModel.h"
#include "engine/brushes/EraserRecords.h"
#include "engine/brushes/LassoEraserBrush.h"
#include "engine/core/Layer.h"
#include "engine/core/SwapChainPanel.h"
#include "engine/core/Touch.h"
#include "foundation/io/VFile.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/window/Window.h"
#include "shell/AppModel.h"
#include "shell/ServiceLocator.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"

using namespace LumivaPro::Editor;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using Platform::UI::Point;

namespace {

template <ToolKind K>
class OtherTool : public ToolModelBase {
 public:
  ToolKind Kind() const override { return K; }
};

class BenchHost : public IToolHost {
 public:
  std::shared_ptr<LumivaPro::Editor::SpritesModel> SpritesModel() const override { return document; }
  std::shared_ptr<LumivaPro::Editor::ToolBoxViewModel> ToolBoxViewModel() const override { return toolBox; }
  std::shared_ptr<LumivaPro::Editor::PluginTools> PluginTools() const override { return plugins; }
  std::shared_ptr<LumivaPro::Editor::SpritesModel> document;
  std::shared_ptr<LumivaPro::Editor::ToolBoxViewModel> toolBox;
  std::shared_ptr<LumivaPro::Editor::PluginTools> plugins = std::make_shared<LumivaPro::Editor::PluginTools>();
};

std::shared_ptr<Lumiva::Services::ICommonServices> Common() {
  static const auto common =
      std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>());
  return common;
}

// The workspace's rows, the six tools of other subsystems as stand-ins, and an editor scope.
void ConfigureLocator() {
  static const bool configured = [] {
    Workspace::ProvideServices();
    Platform::Runtime::ServiceCollection services;
    services.AddSingleton<Lumiva::Services::ICommonServices>(Common());
    const auto add = [&]<ToolKind K>() {
      ToolModelBase::Register<OtherTool<K>>(K);
      services.AddScoped<OtherTool<K>>();
    };
    add.template operator()<ToolKind::TemplateToolModel>();
    add.template operator()<ToolKind::CanvasEffectToolModel>();
    add.template operator()<ToolKind::StyleTransferToolModel>();
    add.template operator()<ToolKind::PersonCutOutToolModel>();
    add.template operator()<ToolKind::CollageGridToolModel>();
    add.template operator()<ToolKind::CollageTemplateToolModel>();
    LumivaPro::ServiceLocator::Configure(services);
    return true;
  }();
  (void)configured;
}

// The shell presented in a window, for the eraser's loading indicator.
void LaunchShell() {
  static const auto window = [] {
    auto made = Platform::UI::Window::Create({400, 300});
    ::AppModel::AppModel::Init(nullptr, Platform::Runtime::PlatformKind::Windows);
    ::AppModel::AppModel::CurrentModel()->Launch(std::make_shared<Platform::UI::Frame>());
    return made;
  }();
  (void)window;
}

// One photo of w × h pixels on a board of the given size, shown at `viewWidth` × `viewHeight`, current.
class PhotoDocument {
 public:
  PhotoDocument(std::uint32_t w, std::uint32_t h, float boardWidth, float boardHeight, float viewWidth, float viewHeight)
      : dispatcher(Bench::PrepareProcess()) {
    ConfigureLocator();
    LaunchShell();
    dispatcher->RunUntilIdle();
    LumivaPro::ServiceLocator::Current()->CreateScope();
    CanvasValues::SwapChainScaleStatic(1.0F);
    CanvasValues::SwapChainActualSize(CanvasSize(boardWidth, boardHeight));
    service->SetUpEngine(panel, CanvasSize(boardWidth, boardHeight), {});
    service->SetUpSwapChainSize(CanvasSize(boardWidth, boardHeight));
    SpriteFactory::Register("ImageSpriteViewModel", [this, w, h](ToolType, auto services, auto) -> SpriteFactory::Sprite {
      return std::make_shared<Bench::PhotoSprite>(services, service, 7, w, h);
    });
    BrushSpriteViewModel::RegisterKind();
    host->document = std::make_shared<SpritesModel>(service, Common());
    host->toolBox = LumivaPro::ServiceLocator::Current()->GetService<ToolBoxViewModel>();
    auto item = std::make_shared<ResourceContext>();
    item->ResourceItemType = ResourceItemType::Photo;
    item->ResourceGroupId = Platform::Security::Guid::NewGuid();
    auto group = std::make_shared<GroupResource>();
    group->ResourceItems = {item};
    Run(host->document->GenerateSprite(group));
    photo = host->document->CurrentSprite();
    photo->Width(viewWidth);
    photo->Height(viewHeight);
    photo->IsPointerOnSprite(true);
    photo->RenderSprite({viewWidth / 2, viewHeight / 2});
    Frame();
  }
  ~PhotoDocument() {
    host->document->Dispose();
    service->Dispose();
    LumivaPro::ServiceLocator::Current()->DisposeCurrentScope();
    dispatcher->RunUntilIdle();
  }
  template <class T>
  void Run(const Platform::Threading::Task<T>& task) {
    dispatcher->RunUntil(task);
    task.Result();
  }
  void Frame() {
    service->Draw();
    dispatcher->RunUntilIdle();
  }

  std::shared_ptr<Platform::Threading::Dispatcher> dispatcher;
  std::shared_ptr<Inkora::SwapChainPanel> panel = std::make_shared<Inkora::SwapChainPanel>();
  std::shared_ptr<DXDrawingService> service = std::make_shared<DXDrawingService>();
  std::shared_ptr<BenchHost> host = std::make_shared<BenchHost>();
  std::shared_ptr<SpriteViewModelBase> photo;
};

void BM_AllTools_FirstRead(benchmark::State& state) {
  Bench::UseThreads(1);
  auto dispatcher = Bench::PrepareProcess();
  ConfigureLocator();
  for (auto _ : state) {
    state.PauseTiming();
    LumivaPro::ServiceLocator::Current()->CreateScope();
    auto toolBox = LumivaPro::ServiceLocator::Current()->GetService<ToolBoxViewModel>();
    state.ResumeTiming();
    benchmark::DoNotOptimize(toolBox->AllTools());
    state.PauseTiming();
    toolBox.reset();
    LumivaPro::ServiceLocator::Current()->DisposeCurrentScope();
    state.ResumeTiming();
  }
  state.SetLabel("threads:1");
}
BENCHMARK(BM_AllTools_FirstRead)->Unit(benchmark::kMicrosecond);

// Start of the tool with a photo current, the eraser made for it; `brushLayer` puts a brush
// layer current first (the brushes tool then makes none).
void ToolStart(benchmark::State& state, ToolKind kind, bool brushLayer) {
  Bench::UseThreads(1);
  PhotoDocument document(1920, 1080, 1920, 1080, 1920, 1080);
  document.Run(document.host->plugins->EraserTool()->CreateEraser(document.photo));
  auto tool = ToolModelBase::Resolve(kind);
  if (brushLayer) document.Run(tool->Start(document.host));
  document.host->toolBox->SelectedTool(tool);
  for (auto _ : state) document.Run(tool->Start(document.host));
  state.SetLabel("threads:1");
}
BENCHMARK_CAPTURE(ToolStart, photo, ToolKind::PhotoToolModel, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ToolStart, eraser, ToolKind::EraserToolModel, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ToolStart, brushes, ToolKind::BrushesToolModel, true)->Unit(benchmark::kMicrosecond);

// The brushes tool's start with a photo current: the brush layer it makes, then (untimed) the
// finish that removes it again.
void BM_ToolStart_BrushesMakingItsLayer(benchmark::State& state) {
  Bench::UseThreads(1);
  PhotoDocument document(1920, 1080, 1920, 1080, 1920, 1080);
  auto tool = ToolModelBase::Resolve(ToolKind::BrushesToolModel);
  for (auto _ : state) {
    document.Run(tool->Start(document.host));
    state.PauseTiming();
    document.Run(tool->Finish(document.host));
    document.host->document->CurrentSprite(document.photo);
    state.ResumeTiming();
  }
  state.SetLabel("threads:1");
}
BENCHMARK(BM_ToolStart_BrushesMakingItsLayer)->Unit(benchmark::kMillisecond);

// A closed outline of 2,000 points around the photo's centre, in view units.
std::vector<Point> Outline(float viewWidth, float viewHeight) {
  std::vector<Point> points;
  constexpr int count = 1999;
  for (int i = 0; i < count; ++i) {
    const double angle = 2 * 3.14159265358979 * i / count;
    const double radius = (i % 2 ? 0.35 : 0.4) * std::min(viewWidth, viewHeight);
    points.push_back({viewWidth / 2 + radius * std::cos(angle), viewHeight / 2 + radius * std::sin(angle)});
  }
  // Back where it began, so the outline closes.
  points.push_back(points.front());
  return points;
}

constexpr float LassoViewWidth = 1600, LassoViewHeight = 1200;

void BM_LassoRelease_Tool(benchmark::State& state) {
  Bench::UseThreads(1);
  PhotoDocument document(4000, 3000, 1920, 1080, LassoViewWidth, LassoViewHeight);
  auto lasso = std::dynamic_pointer_cast<LassoToolModel>(ToolModelBase::Resolve(ToolKind::LassoToolModel));
  const auto outline = Outline(LassoViewWidth, LassoViewHeight);
  const auto release = [&] {
    document.Run(lasso->Start(document.host));
    lasso->OnPointerPressed({}, document.host);
    for (const auto& point : outline) document.photo->Points()->Add(point);
    lasso->OnPointerReleased({}, document.host);
    document.Frame();
  };
  // The sprite's first erase also keeps a copy of its picture for the eraser bar's Cancel; that
  // happens once per sprite and is timed apart.
  const auto first = std::chrono::steady_clock::now();
  release();
  state.counters["first_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
  for (auto _ : state) {
    state.PauseTiming();
    document.Run(lasso->Start(document.host));
    lasso->OnPointerPressed({}, document.host);
    for (const auto& point : outline) document.photo->Points()->Add(point);
    state.ResumeTiming();
    lasso->OnPointerReleased({}, document.host);
    document.Frame();
    if (!document.photo->EraseOccured()) state.SkipWithError("the outline did not close");
  }
  state.SetLabel("threads:1 points:2000 photo:4000x3000");
}
BENCHMARK(BM_LassoRelease_Tool)->Unit(benchmark::kMillisecond);

void BM_LassoRelease_BrushAlone(benchmark::State& state) {
  Bench::UseThreads(1);
  PhotoDocument document(4000, 3000, 1920, 1080, LassoViewWidth, LassoViewHeight);
  const auto layer = document.photo->GetEraseableLayer();
  const float ratioX = LassoViewWidth / layer->TexturePixelWidth();
  const float ratioY = LassoViewHeight / layer->TexturePixelHeight();
  const auto outline = Outline(LassoViewWidth, LassoViewHeight);
  for (auto _ : state) {
    auto info = std::make_shared<Inkora::LassoBrushInfo>();
    info->ParentLayer(layer);
    info->Opacity(1.0F);
    auto brush = std::make_shared<Inkora::LassoEraserBrush>(info);
    for (const auto& point : outline) {
      auto touch = std::make_shared<Inkora::Touch>();
      touch->Point({static_cast<float>(point.X) / ratioX, static_cast<float>(point.Y) / ratioY});
      brush->Add(std::move(touch));
    }
    layer->AddBrush(brush);
    brush->End();
    document.Frame();
  }
  state.SetLabel("threads:1 points:2000 photo:4000x3000");
}
BENCHMARK(BM_LassoRelease_BrushAlone)->Unit(benchmark::kMillisecond);

// A star of 200 line segments, 100 × 100 units.
std::string StarSvg() {
  std::string path = "M";
  constexpr int segments = 200;
  for (int i = 0; i < segments; ++i) {
    const double angle = 2 * 3.14159265358979 * i / segments;
    const double radius = i % 2 ? 30 : 50;
    path += (i ? " L" : "") + std::to_string(50 + radius * std::cos(angle)) + " " +
            std::to_string(50 + radius * std::sin(angle));
  }
  path += " Z";
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\"><path d=\"" + path + "\"/></svg>";
}

void BM_ShapeRelease(benchmark::State& state) {
  Bench::UseThreads(1);
  PhotoDocument document(1920, 1080, 1920, 1080, 1920, 1080);
  const auto file = std::make_shared<Lumiva::IO::VFile>("Shapes/star.svg");
  std::filesystem::create_directories(std::filesystem::path(file->FileFullPath()).parent_path());
  std::ofstream(file->FileFullPath(), std::ios::binary) << StarSvg();
  auto shape = std::dynamic_pointer_cast<ShapeEraseToolModel>(ToolModelBase::Resolve(ToolKind::ShapeEraseToolModel));
  document.Run(shape->Start(document.host));
  auto item = std::make_shared<ResourceContext>();
  item->Text = "ms-appdata:///local/Shapes/star.svg*star";
  auto group = std::make_shared<GroupResource>();
  group->ResourceItems = {item};
  document.Run(shape->OnResourceItemSelected(document.host->document, group));
  for (auto _ : state) {
    document.photo->MouseCurrentPointOnThis({600, 300});
    shape->OnPointerPressed({}, document.host);
    document.photo->MouseCurrentPointOnThis({1100, 800});
    shape->OnPointerMoved({}, document.host, true);
    shape->OnPointerReleased({}, document.host);
    document.Run(shape->PendingRelease());
    document.Frame();
    if (!document.photo->EraseOccured()) state.SkipWithError("nothing was erased");
  }
  state.SetLabel("threads:1 segments:200 photo:1920x1080");
}
BENCHMARK(BM_ShapeRelease)->Unit(benchmark::kMillisecond);

}  // namespace
