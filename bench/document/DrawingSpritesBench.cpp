// Drawing on the picture on one core, one pointer sample (or slider step) and the frame that
// shows it at a time:
// - the brush sprite at the start, middle and end of a 2,000-sample stroke on a 1920 × 1080
//   board and on a 4096 × 2304 one (strokes held at half resolution), beside the image brush fed
//   the same samples on a layer of its own;
// - the photo eraser over a 12-megapixel photo sprite;
// - a sketch sprite's line-width step on a 1920 × 1080 picture, beside the sketch brush alone.
// Goals: every sample and step under 16.7 ms; the brush sprite within 1.1× of its brush fed
// directly, the sketch step within 1.2× of the brush alone. Wall-clock times.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "bench/brushes/StrokeHarness.h"
#include "editor/document/BrushSpriteViewModel.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/SketchSpriteViewModel.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/plugins/PhotoEraser.h"
#include "engine/brushes/ImageBrushInfo.h"
#include "engine/brushes/ImageNewBrush.h"
#include "engine/brushes/SketchBrush.h"
#include "engine/brushes/SketchBrushInfo.h"
#include "engine/core/BitmapInfo.h"
#include "foundation/io/VFile.h"
#include "network/records/Stamp.h"
#include "platform/storage/PathResolver.h"
#include "platform/storage/Stream.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"

using namespace LumivaPro::Editor;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;

namespace {

constexpr std::size_t StrokeSamples = 2000;
constexpr const char* PenTexture = "texture_20";

// A drawing service presenting on a board of `size`, S = 1, this thread its UI thread.
struct Board {
  explicit Board(CanvasSize size) : dispatcher(Bench::PrepareProcess()) {
    Bench::UseThreads(1);
    CanvasValues::SwapChainScaleStatic(1.0F);
    CanvasValues::SwapChainActualSize(size);
    service->SetUpEngine(panel, size, {});
    service->SetUpSwapChainSize(size);
  }
  ~Board() { service->Dispose(); }
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  template <class T>
  T Run(Platform::Threading::Task<T> task) {
    dispatcher->RunUntil(task);
    return task.Result();
  }
  void Run(Platform::Threading::Task<> task) {
    dispatcher->RunUntil(task);
    task.Wait();
  }
  std::shared_ptr<SpriteViewModelBase> Create(std::shared_ptr<ResourceContext> resource) {
    return Run(SpriteFactory::CreateSprite(std::move(resource), common, service, std::nullopt));
  }

  std::shared_ptr<Platform::Threading::Dispatcher> dispatcher;
  std::shared_ptr<Inkora::SwapChainPanel> panel = std::make_shared<Inkora::SwapChainPanel>();
  std::shared_ptr<DXDrawingService> service = std::make_shared<DXDrawingService>();
  std::shared_ptr<Lumiva::Services::ICommonServices> common =
      std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>());
};

// The time of one sample at the start, middle or end (state.range(0)) of a stroke, the samples
// before the window given untimed one by one.
template <class Sample>
void TimeStroke(benchmark::State& state, Sample sample) {
  const auto path = BrushBench::SamplePath(StrokeSamples);
  const std::size_t first = std::max<std::size_t>(1, BrushBench::WindowStart(state.range(0), path.size()));
  sample(path[0], true);
  for (std::size_t i = 1; i < first; ++i) sample(path[i], false);
  std::size_t next = first;
  for (auto _ : state) sample(path[next++ % path.size()], false);
}

// ---- the brush sprite and its brush fed directly ----

void BrushSpriteSample(benchmark::State& state, CanvasSize size) {
  Board board(size);
  BrushSpriteViewModel::RegisterKind();
  auto resource = std::make_shared<ResourceContext>();
  resource->ResourceItemType = ResourceItemType::Brushes;
  auto sprite = std::dynamic_pointer_cast<BrushSpriteViewModel>(board.Create(resource));
  auto pen = std::make_shared<ResourceContext>();
  pen->Stamp = std::make_shared<LumivaPro::Network::Stamp>();
  pen->Stamp->ShapeResource = PenTexture;
  pen->Stamp->Size = 10;
  pen->Stamp->Spacing = 2;
  pen->Stamp->Opacity = 100;
  board.Run(sprite->ApplySettingsOnSprite(pen));
  if (sprite->Textures().empty()) state.SkipWithError("the pen's texture did not load");
  sprite->IsPointerOnSprite(true);
  board.service->Draw();  // the document as it stands before the stroke
  TimeStroke(state, [&](Platform::Graphics::PointF at, bool press) {
    const Platform::UI::Point point{at.x, at.y};
    sprite->MouseCurrentPointOnThis(point);
    if (press) {
      sprite->DrawBrushesPress(point);
    } else {
      sprite->ProcessDrawing(true);
    }
    board.service->Draw();
  });
  sprite->DrawBrushesRelease();
  sprite->Dispose();
}

// The same stroke straight into the image brush, with the record the sprite gives it at a press:
// one stroke layer held at the sprite's resolution, the samples scaled as it scales them.
void ImageBrushSample(benchmark::State& state, CanvasSize size) {
  Board board(size);
  const int scale = static_cast<double>(size.Width) * size.Height > 4194304.0 ? 2 : 1;
  const auto context = board.service->GetContext();
  auto texture = std::make_shared<Inkora::XUImage>();
  texture->SetSource(context, std::make_shared<Inkora::BitmapInfo>(std::floor(size.Width / scale),
                                                                    std::floor(size.Height / scale)));
  auto layer = std::make_shared<Inkora::Layer>(texture, false);
  layer->Width(size.Width);
  layer->Height(size.Height);
  board.service->AddLayer(layer);
  board.service->Draw();
  auto stamp = std::make_shared<Inkora::XUImage>();
  stamp->SetSource(context, Platform::Storage::PathResolver::FromApplicationUri(std::string("ms-appx:///Assets/Brushes/") +
                                                                                 PenTexture + ".png")
                                .string());
  auto info = std::make_shared<Inkora::ImageBrushInfo>();
  info->RandomValueForDrawing();
  info->TextureCount(-1);
  info->ParentLayer(layer);
  info->IsDraw(true);
  info->NeedToBeColored(true);
  info->BrushColor({255, 255, 255, 255});
  info->BrushMode(3);
  info->Opacity(100);
  const float k = 10.0F / 100.0F * std::min(size.Width, size.Height) * 0.25F / static_cast<float>(scale);
  info->KeepSizeWidth(k);
  info->KeepSizeHeight(k);
  info->Width(k);
  info->Height(k);
  const float spacing = std::floor(k * 0.2F);
  info->Spacing(spacing == 0 ? 1.0F : spacing);
  auto brush = std::make_shared<Inkora::ImageNewBrush>(info);
  brush->AddTexture(stamp);
  layer->AddBrush(brush);
  TimeStroke(state, [&](Platform::Graphics::PointF at, bool) {
    brush->Add(BrushBench::TouchAt({at.x / scale, at.y / scale}));
    board.service->Draw();
  });
  brush->End();
  info->Dispose();
}

// ---- the eraser ----

void EraserSample(benchmark::State& state) {
  Board board(CanvasSize(1920, 1080));
  auto sprite = std::make_shared<Bench::PhotoSprite>(board.common, board.service, 1, 4000, 3000);
  board.Run(sprite->SetupSprite(std::make_shared<ResourceContext>()));
  sprite->Width(1440);
  sprite->Height(1080);
  sprite->RenderSprite({240.0, 0.0});
  PhotoEraser eraser(sprite);
  board.Run(eraser.Initialise());
  eraser.Size(40);
  eraser.Hardness(60);
  sprite->IsPointerOnSprite(true);
  board.service->Draw();
  TimeStroke(state, [&](Platform::Graphics::PointF at, bool press) {
    sprite->MouseCurrentPointOnThis({at.x * 0.75, at.y});  // the path within the sprite's 1440 units
    if (press) eraser.MousePressed();
    eraser.MouseMove(true);
    board.service->Draw();
  });
  eraser.Dispose();
  sprite->Dispose();
}

// ---- the sketch ----

// A pencil drawing of 1920 × 1080 as the sketch service draws one: a few hundred short curved
// strokes, each within about 120 pixels, spread over the picture.
std::string SketchSvg() {
  std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="1920" height="1080"><g fill="none">)";
  unsigned seed = 7;
  const auto next = [&seed](unsigned range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % range);
  };
  for (int i = 0; i < 400; ++i) {
    int x = 60 + next(1800), y = 60 + next(960);
    svg += "<path d=\"M" + std::to_string(x) + " " + std::to_string(y);
    for (int j = 0; j < 3; ++j) {
      const auto near = [&](int at) { return std::to_string(at + next(80) - 40); };
      svg += " C" + near(x) + " " + near(y) + " " + near(x) + " " + near(y);
      x += next(80) - 40;
      y += next(80) - 40;
      svg += " " + std::to_string(x) + " " + std::to_string(y);
    }
    svg += "\"/>";
  }
  return svg + "</g></svg>";
}

std::shared_ptr<Lumiva::IO::VFile> WriteSketch() {
  auto file = std::make_shared<Lumiva::IO::VFile>("bench-sketch.svg");
  const std::filesystem::path path = file->FileFullPath();
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << SketchSvg();
  return file;
}

void SketchLineStep(benchmark::State& state) {
  Board board(CanvasSize(1920, 1080));
  SketchSpriteViewModel::RegisterKind();
  auto resource = std::make_shared<ResourceContext>();
  resource->ResourceItemType = ResourceItemType::Sketch;
  resource->ItemVFile = WriteSketch();
  resource->AdditionalInfo = "Sketch1";
  resource->ResourceInitialSettings = std::make_shared<Lumiva::EditorStartedContext::Contexts::ResourceSettings>();
  resource->ResourceInitialSettings->Item(Lumiva::EditorStartedContext::Contexts::ResourceSettings::Size,
                                          std::string("1920 1080"));
  auto sprite = std::dynamic_pointer_cast<SketchSpriteViewModel>(board.Create(resource));
  board.service->Draw();
  int step = 0;
  for (auto _ : state) {
    sprite->Line(static_cast<float>(4 + step++ % 40));
    board.service->Draw();
  }
  sprite->Dispose();
}

// The sketch brush alone: the same record values, one new brush per step on a layer of its own.
void SketchBrushStep(benchmark::State& state) {
  Board board(CanvasSize(1920, 1080));
  const auto context = board.service->GetContext();
  auto texture = std::make_shared<Inkora::XUImage>();
  texture->SetSource(context, std::make_shared<Inkora::BitmapInfo>(1920, 1080));
  auto layer = std::make_shared<Inkora::Layer>(texture, true);
  board.service->AddLayer(layer);
  auto info = std::make_shared<Inkora::SketchBrushInfo>();
  info->GenerateRandom(10);
  info->stream(board.Run(WriteSketch()->OpenExistingForReadAsync()));
  info->translationX(-15);
  info->colorFill({1, 255, 255, 255});
  info->colorStroke({1, 255, 255, 255});
  int step = 0;
  for (auto _ : state) {
    info->strokeWidth(static_cast<float>(4 + step++ % 40) * 0.5F);
    auto brush = std::make_shared<Inkora::SketchBrush>(info);
    layer->AddBrush(brush);
    brush->SetElements(context);
    brush->End();
    board.service->Draw();
  }
  info->Dispose();
}

const bool registered = [] {
  const auto sample = [](const std::string& name, auto run) {
    benchmark::RegisterBenchmark(BrushBench::OnOneCore(name).c_str(), run)
        ->ArgName("start0_middle1_end2")
        ->DenseRange(0, 2)
        ->Iterations(BrushBench::Window)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  };
  sample("BrushSprite/1920x1080", [](benchmark::State& s) { BrushSpriteSample(s, CanvasSize(1920, 1080)); });
  sample("ImageBrushDirect/1920x1080", [](benchmark::State& s) { ImageBrushSample(s, CanvasSize(1920, 1080)); });
  sample("BrushSprite/4096x2304", [](benchmark::State& s) { BrushSpriteSample(s, CanvasSize(4096, 2304)); });
  sample("ImageBrushDirect/4096x2304", [](benchmark::State& s) { ImageBrushSample(s, CanvasSize(4096, 2304)); });
  sample("PhotoEraser/12MP", EraserSample);
  const auto step = [](const std::string& name, void (*run)(benchmark::State&)) {
    benchmark::RegisterBenchmark(BrushBench::OnOneCore(name).c_str(), run)
        ->Iterations(60)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  };
  step("SketchSprite/LineStep/1920x1080", SketchLineStep);
  step("SketchBrush/LineStep/1920x1080", SketchBrushStep);
  return true;
}();

}  // namespace
