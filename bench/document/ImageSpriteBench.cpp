// Adding a large photo: the set-up of an image sprite from a 12-megapixel JPEG next to decoding
// the same file with the imaging layer alone. Goal: within 1.2 × the decode, and the longest
// stretch of user-interface-thread work (reported as ui_ms) under 16 ms, so the canvas keeps
// moving while the photo loads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/DXDrawingService.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "editor/document/SpriteFactory.h"
#include "engine/core/SwapChainPanel.h"
#include "foundation/io/VFile.h"
#include "platform/imaging/BitmapDecoder.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"

using namespace LumivaPro::Editor;

namespace {

constexpr std::uint32_t PhotoWidth = 4000, PhotoHeight = 3000;

// A 12-megapixel JPEG in the local folder, written once.
std::shared_ptr<Lumiva::IO::VFile> LargePhoto() {
  static const auto file = Bench::WritePhotoJpeg("Photos/large.jpg", PhotoWidth, PhotoHeight, 3);
  return file;
}

void BM_DecodeAlone_12MP(benchmark::State& state) {
  Bench::UseThreads(state.range(0));
  const auto path = LargePhoto()->FileFullPath();
  for (auto _ : state) {
    auto pixels = Platform::Imaging::BitmapDecoder::CreateFromFile(path).GetPixels();
    benchmark::DoNotOptimize(pixels.Bytes().data());
  }
}
BENCHMARK(BM_DecodeAlone_12MP)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImageSpriteSetUp_12MP(benchmark::State& state) {
  Bench::UseThreads(state.range(0));
  auto file = LargePhoto();
  auto dispatcher = Bench::PrepareProcess();
  ImageSpriteViewModel::RegisterKind();
  CanvasValues::SwapChainScaleStatic(1.0F);
  auto panel = std::make_shared<Inkora::SwapChainPanel>();
  auto service = std::make_shared<DXDrawingService>();
  service->SetUpEngine(panel, CanvasSize(1920, 1080), {});
  auto common = std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>());
  double longestUi = 0;
  for (auto _ : state) {
    auto resource = std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>();
    resource->ResourceItemType = ResourceItemType::Photo;
    resource->ItemVFile = file;
    auto creating = SpriteFactory::CreateSprite(resource, common, service, std::nullopt);
    // The user-interface thread's work comes in stretches between waits for the pool.
    while (!creating.IsCompleted()) {
      const auto start = std::chrono::steady_clock::now();
      const auto ran = dispatcher->RunUntilIdle();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (ran > 0) longestUi = std::max(longestUi, ms);
    }
    auto sprite = creating.Result();
    state.PauseTiming();
    sprite->Dispose();
    state.ResumeTiming();
  }
  state.counters["ui_ms"] = longestUi;
  service->Dispose();
}
BENCHMARK(BM_ImageSpriteSetUp_12MP)->Arg(1)->Arg(4)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
