// The one-tap looks in a 1920 × 1080 document, each beside the parts it is made of, on one thread
// ("threads:1"; run under taskset on one core). Goals: a stretch setting (one change, then the
// frame) under 16.7 ms, and ten changes before one frame within 1.1 × one; a filter change from
// ApplySettingsOnSprite to the presented frame under 100 ms and within 1.2 × the component's PNG,
// the decode and the LUT brush alone; a low-poly density change on a 12-megapixel photo to the
// presented frame within 1.2 × the brush alone; the stretch set-up from a 12-megapixel JPEG within
// 1.3 × one decode of it (BM_DecodeAlone_12MP). Wall-clock times.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/DXDrawingService.h"
#include "editor/document/LutEffectSpriteViewModel.h"
#include "editor/document/PolygonSpriteViewModel.h"
#include "editor/document/RunoutSpriteViewModel.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/UImage.h"
#include "engine/brushes/EffectBrushInfo.h"
#include "engine/brushes/LutBrush.h"
#include "engine/brushes/TriangleBrush.h"
#include "engine/core/ImageProcessingComponent.h"
#include "engine/core/KernelNode.h"
#include "engine/core/Layer.h"
#include "engine/core/SwapChainPanel.h"
#include "engine/core/XUImage.h"
#include "foundation/io/VFile.h"
#include "platform/imaging/BitmapDecoder.h"
#include "shell/JsonResourcesReader.h"
#include "shell/services/CommonServices.h"
#include "shell/services/ImageService.h"
#include "shell/services/MessageService.h"
#include "tools/effect-tables/EffectTables.h"

using namespace LumivaPro::Editor;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;

namespace {

constexpr float BoardWidth = 1920, BoardHeight = 1080;

// The static local writes the JPEG on the first call and hands out the same file afterwards. The
// picture is as large as the board, so on a layer of board size it is drawn one to one.
std::shared_ptr<Lumiva::IO::VFile> BoardPhoto() {
  static const auto file = Bench::WritePhotoJpeg("Photos/board.jpg", 1920, 1080, 5);
  return file;
}

// Effect files: two tables, so that each change has new work.
const std::vector<std::shared_ptr<Lumiva::IO::VFile>>& EffectFiles() {
  // Filled once per process and then shared. PrepareProcess is called here because
  // BM_Lut_MakePngAlone and BM_Lut_DecodeAlone reach this point without building a Document.
  static const auto files = [] {
    Bench::PrepareProcess();
    std::vector<std::shared_ptr<Lumiva::IO::VFile>> written;
    // Only the parent folder of "Effects/x" is used; no file x is made. An ofstream does not
    // create folders, so without this step the writes below would fail.
    std::filesystem::create_directories(std::filesystem::path(Lumiva::IO::VFile("Effects/x").FileFullPath()).parent_path());
    for (const auto& table : LumivaTools::Tables()) {
      // The list keeps the order of Tables(), not the order of the names here. Users index it with
      // [0] or modulo its size, so it must not end up empty.
      if (table.name != "warm" && table.name != "cool") continue;
      auto file = std::make_shared<Lumiva::IO::VFile>("Effects/" + std::string(table.name) + ".png");
      const auto bytes = LumivaTools::EncodeTable(LumivaTools::MakeTable(table.function));
      // The stream is local to the loop body, so it is flushed and closed before the next table
      // and before anyone reads the file.
      auto stream = std::ofstream(file->FileFullPath(), std::ios::binary);
      stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      written.push_back(file);
    }
    return written;
  }();
  return files;
}

// Gives an empty vector when the file cannot be opened; nothing is thrown.
std::vector<std::uint8_t> ReadWhole(const std::shared_ptr<Lumiva::IO::VFile>& file) {
  std::ifstream stream(file->FileFullPath(), std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// A 1920 × 1080 board on one engine; the sprite kinds registered.
struct Document {
  // The panel, service and common services come from their member initialisers, so they already
  // exist when this body runs. The scale and board size are set through static calls and outlive
  // the object, which is why each Document sets them again before the engine is set up.
  Document() {
    dispatcher = Bench::PrepareProcess();
    CanvasValues::SwapChainScaleStatic(1.0F);
    CanvasValues::SwapChainActualSize(CanvasSize(BoardWidth, BoardHeight));
    service->SetUpEngine(panel, CanvasSize(BoardWidth, BoardHeight), {});
    // Registration comes before any Create. It is repeated with each Document, and the library may
    // call a benchmark function several times while it settles the iteration count.
    RunoutSpriteViewModel::RegisterKind();
    LutEffectSpriteViewModel::RegisterKind();
    PolygonSpriteViewModel::RegisterKind();
  }
  // Sprites and layers are declared after the Document in the benchmarks, so their pointers are
  // released before the service is disposed of.
  ~Document() { service->Dispose(); }

  // Runs the dispatcher on this thread until the sprite is ready. The result is null when the
  // sprite made is not a Kind, and callers use it at once, so the resource's type has to match the
  // template argument.
  template <class Kind>
  std::shared_ptr<Kind> Create(const std::shared_ptr<ResourceContext>& resource) {
    auto creating = SpriteFactory::CreateSprite(resource, common, service, std::nullopt);
    dispatcher->RunUntil(creating);
    return std::dynamic_pointer_cast<Kind>(creating.Result());
  }
  // The dispatcher runs first: blocking in task.Wait straight away would stop this thread from
  // running the work queued to it.
  template <class T>
  void Wait(const Platform::Threading::Task<T>& task) {
    dispatcher->RunUntil(task);
    task.Wait();
  }
  // Draws; false when no frame was presented.
  bool Present() {
    // The count before drawing is the baseline, so frames from earlier calls are not mistaken for
    // this one. Benchmarks turn a false result into an error, otherwise a skipped frame would pass
    // for a very fast one.
    const auto before = panel->PresentCount();
    service->Draw();
    return panel->PresentCount() > before;
  }

  std::shared_ptr<Platform::Threading::Dispatcher> dispatcher;
  std::shared_ptr<Inkora::SwapChainPanel> panel = std::make_shared<Inkora::SwapChainPanel>();
  std::shared_ptr<DXDrawingService> service = std::make_shared<DXDrawingService>();
  std::shared_ptr<Lumiva::Services::ICommonServices> common =
      std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>());
};

std::shared_ptr<ResourceContext> Stretch(std::shared_ptr<Lumiva::IO::VFile> photo) {
  auto resource = std::make_shared<ResourceContext>();
  resource->ResourceItemType = ResourceItemType::Stretch;
  resource->Text = "Horizontal";
  resource->ItemVFile = std::move(photo);
  return resource;
}

// The list holds the photo first and the effect file second. The photo is the same for each
// effect, so two filters differ only in their table.
std::shared_ptr<ResourceContext> Filter(const std::shared_ptr<Lumiva::IO::VFile>& effect) {
  auto resource = std::make_shared<ResourceContext>();
  resource->ResourceItemType = ResourceItemType::Lut;
  resource->Resources = std::make_shared<std::vector<std::shared_ptr<Lumiva::IO::VFile>>>(
      std::vector<std::shared_ptr<Lumiva::IO::VFile>>{BoardPhoto(), effect});
  return resource;
}

// ---- the stretch sliders ----

void RunoutChanges(benchmark::State& state, int changes) {
  // The range value is the Arg given at registration and sets the number of threads the work may
  // use. The benchmark loop itself still runs on a single thread.
  Bench::UseThreads(state.range(0));
  Document document;
  auto sprite = document.Create<RunoutSpriteViewModel>(Stretch(BoardPhoto()));
  sprite->RenderSprite({BoardWidth / 2, BoardHeight / 2});
  sprite->StretchLength(60);
  // Drawn before timing so that the first measured frame does not also pay for the set-up.
  document.Present();
  int step = 0;
  for (auto _ : state) {
    // The step carries on across frames, so positions run 20, 21 up to 79 and then return to 20;
    // neighbouring values always differ. With ten changes the first frame follows positions 20 to
    // 29 and the second 30 to 39.
    for (int i = 0; i < changes; ++i) sprite->StretchPosition(static_cast<float>(20 + step++ % 60));
    if (!document.Present()) state.SkipWithError("a change presented no frame");
  }
}
void BM_Runout_OneChange(benchmark::State& state) { RunoutChanges(state, 1); }
void BM_Runout_TenChanges(benchmark::State& state) { RunoutChanges(state, 10); }
BENCHMARK(BM_Runout_OneChange)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Runout_TenChanges)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RunoutSetUp_12MP(benchmark::State& state) {
  Bench::UseThreads(state.range(0));
  // Fetched ahead of the loop, so that making the file is not timed.
  auto photo = Bench::LargePhoto();
  Document document;
  float width = 0;
  for (auto _ : state) {
    auto sprite = document.Create<RunoutSpriteViewModel>(Stretch(photo));
    // Reading the width and disposing of the sprite are kept out of the time. Disposing in each
    // round also stops sprites from piling up in the one document.
    state.PauseTiming();
    width = sprite->DxLayer()->GetTexture()->PixelWidth();
    sprite->Dispose();
    state.ResumeTiming();
  }
  state.counters["photo_px"] = width;
}
BENCHMARK(BM_RunoutSetUp_12MP)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- a filter chosen ----

void BM_Lut_FilterChange(benchmark::State& state) {
  Bench::UseThreads(state.range(0));
  Document document;
  const auto& effects = EffectFiles();
  auto sprite = document.Create<LutEffectSpriteViewModel>(Filter(effects[0]));
  sprite->RenderSprite({BoardWidth / 2, BoardHeight / 2});
  document.Present();
  // Starts at 1 because the sprite was created with effects[0]. With two files the changes go 1,
  // 0, 1, 0, so a filter is never applied over itself.
  std::size_t next = 1;
  for (auto _ : state) {
    // Both waiting for the settings and presenting are inside the timed part, which therefore runs
    // from the request to the frame.
    document.Wait(sprite->ApplySettingsOnSprite(Filter(effects[next++ % effects.size()])));
    if (!document.Present()) state.SkipWithError("a filter presented no frame");
  }
}
BENCHMARK(BM_Lut_FilterChange)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Lut_MakePngAlone(benchmark::State& state) {
  Bench::UseThreads(state.range(0));
  const auto bytes = ReadWhole(EffectFiles()[0]);
  for (auto _ : state) benchmark::DoNotOptimize(Inkora::ImageProcessingComponent::MakePng(bytes).data());
}
BENCHMARK(BM_Lut_MakePngAlone)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Lut_DecodeAlone(benchmark::State& state) {
  Bench::UseThreads(state.range(0));
  // Read and converted once, outside the loop, which leaves only the decode to be timed.
  const auto png = Inkora::ImageProcessingComponent::MakePng(ReadWhole(EffectFiles()[0]));
  for (auto _ : state) {
    const auto pixels = Platform::Imaging::BitmapDecoder::Create(std::span<const std::uint8_t>(png))
                            .GetPixels(Platform::Imaging::BitmapAlphaMode::Ignore);
    benchmark::DoNotOptimize(pixels.Bytes().data());
  }
}
BENCHMARK(BM_Lut_DecodeAlone)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

// The brush on a layer of the photo at the board's size, each draw with the other table, to the
// presented frame.
void BM_Lut_BrushAlone(benchmark::State& state) {
  Bench::UseThreads(state.range(0));
  Document document;
  // Decoded ahead of the loop, so that the rounds measure only the brush and the frame.
  std::vector<std::vector<std::uint8_t>> tables;
  for (const auto& file : EffectFiles()) {
    const auto png = Inkora::ImageProcessingComponent::MakePng(ReadWhole(file));
    const auto pixels = Platform::Imaging::BitmapDecoder::Create(std::span<const std::uint8_t>(png))
                            .GetPixels(Platform::Imaging::BitmapAlphaMode::Ignore);
    // Copied, because the decoded pixels go out of scope at the end of each pass.
    tables.emplace_back(pixels.Bytes().begin(), pixels.Bytes().end());
  }
  auto loading = document.service->CreateUImage(BoardPhoto());
  document.Wait(loading);
  auto photo = loading.Result();
  // The layer takes the photo's own image as its texture, so the brush reads from a separate copy.
  // Sharing one image would let a round start from the previous round's result.
  auto source = photo->CreateCopy(document.service->GetContext());
  auto layer = std::make_shared<Inkora::Layer>();
  layer->SetTexture(photo->InnerUImage());
  layer->Width(BoardWidth);
  layer->Height(BoardHeight);
  document.service->AddLayer(layer);
  document.Present();
  std::size_t next = 0;
  for (auto _ : state) {
    // Each round builds a new record and brush; that small cost is part of the time.
    auto record = std::make_shared<Inkora::EffectBrushInfo>();
    record->SourceImage(source->InnerUImage());
    record->DecodedPng(tables[next++ % tables.size()]);
    auto brush = std::make_shared<Inkora::LutBrush>(record);
    layer->AddBrush(brush);
    brush->End();
    if (!document.Present()) state.SkipWithError("the brush presented no frame");
  }
}
BENCHMARK(BM_Lut_BrushAlone)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the low-poly density ----

void BM_Polygon_DensityChange_12MP(benchmark::State& state) {
  Bench::UseThreads(state.range(0));
  Document document;
  auto resource = std::make_shared<ResourceContext>();
  resource->ResourceItemType = ResourceItemType::Polygon;
  resource->ItemVFile = Bench::LargePhoto();
  auto sprite = document.Create<PolygonSpriteViewModel>(resource);
  sprite->Width(BoardWidth);
  sprite->Height(BoardHeight);
  sprite->RenderSprite({BoardWidth / 2, BoardHeight / 2});
  sprite->OnLoaded();
  // Takes the first full drawing of the sprite out of the measurement.
  document.Present();
  int step = 0;
  for (auto _ : state) {
    // Alternates 10, 11, 10, 11: each value differs from the one before, yet they are close enough
    // to keep the work per round similar.
    sprite->Density(static_cast<float>(10 + step++ % 2));
    if (!document.Present()) state.SkipWithError("a change presented no frame");
  }
  // The width of the texture the sprite really draws on, not of the JPEG. Compare it with the same
  // counter of BM_Polygon_BrushAlone_12MP: the two times are comparable only if the widths agree.
  state.counters["photo_px"] = sprite->DxLayer()->GetTexture()->PixelWidth();
}
BENCHMARK(BM_Polygon_DensityChange_12MP)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

// The same brush over the same reduced photo on a bare layer.
void BM_Polygon_BrushAlone_12MP(benchmark::State& state) {
  Bench::UseThreads(state.range(0));
  Document document;
  // Reducing, loading and copying the photo and reading the graph all finish before the loop, so
  // none of them is timed.
  auto reducing = Lumiva::Services::ImageService::GetResizedFileAsync(Bench::LargePhoto(), 2);
  document.Wait(reducing);
  auto loading = document.service->CreateUImage(reducing.Result());
  document.Wait(loading);
  auto photo = loading.Result();
  auto source = photo->CreateCopy(document.service->GetContext());
  auto graph = LumivaPro::Common::JsonResourcesReader::LoadEffectFromJsonAsync(PolygonSpriteViewModel::GraphFile);
  document.Wait(graph);
  auto record = std::make_shared<Inkora::EffectBrushInfo>();
  record->SetJsonPath(graph.Result().value_or(""));
  record->SourceImage(source->InnerUImage());
  // The loop changes the density through this pointer after the node has been put in the record's
  // list, so the list must refer to this same node.
  auto node = std::make_shared<Inkora::KernelNode>();
  node->nodeName("vertexGenerator->density");
  record->ParametersList({node});
  record->StrokeColor(Platform::Graphics::Color::FromArgb(0xFFFFFFFFu));
  record->FillColor(Platform::Graphics::Color::FromArgb(0xFFFFFFFFu));
  record->EffectAlpha(1);
  record->StrokeThickness(1);
  auto layer = std::make_shared<Inkora::Layer>();
  layer->SetTexture(photo->InnerUImage());
  layer->Width(BoardWidth);
  layer->Height(BoardHeight);
  document.service->AddLayer(layer);
  // One brush serves all rounds, unlike in BM_Lut_BrushAlone; what changes is the record it was
  // made with.
  auto brush = std::make_shared<Inkora::PolygonTest>(record);
  int step = 0;
  for (auto _ : state) {
    // Alternates 20, 19, 20, 19. The value and both flags are set before the brush is added, so
    // the frame that follows is drawn with them.
    node->valuenum(static_cast<float>(20 - step++ % 2));
    record->FillChanged(false);
    record->LetUpdate(true);
    layer->AddBrush(brush);
    if (!document.Present()) state.SkipWithError("the brush presented no frame");
  }
  state.counters["photo_px"] = photo->PixelWidth();
}
BENCHMARK(BM_Polygon_BrushAlone_12MP)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
