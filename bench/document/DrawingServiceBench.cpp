// The drawing service's own costs. Layer icons: every brush completion refreshes one, so making
// the icon of a 4000 × 3000 texture should cost under a tenth of copying the texture's bytes.
// Flattened saves: a 4096 × 4096 document of a canvas and eight photo layers, taken through the
// service (screenshot, and screenshot plus PNG file) next to the engine's own screenshot of the
// same layers; the service should add under 10 % to the engine's render, encoding apart.
// Every row sets the engine's and the codecs' thread count and names it ("threads:N"); times and
// rates are wall-clock.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "editor/document/DXDrawingService.h"
#include "editor/document/DrawingExtension.h"
#include "editor/document/UImage.h"
#include "engine/core/DrawEngine.h"
#include "engine/core/Layer.h"
#include "engine/core/SwapChainPanel.h"
#include "engine/core/XUImage.h"
#include "foundation/io/VFile.h"
#include "platform/threading/Dispatcher.h"

using namespace LumivaPro::Editor;

namespace {

std::shared_ptr<Platform::Threading::Dispatcher> Dispatcher() { return Bench::PrepareProcess(); }

void OneThread(benchmark::internal::Benchmark* b) {
  b->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();
}
void OneAndFourThreads(benchmark::internal::Benchmark* b) {
  b->Arg(1)->Arg(4)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();
}

std::shared_ptr<Inkora::XUImage> Picture(const std::shared_ptr<Inkora::DrawingContext>& context, std::uint32_t w,
                                         std::uint32_t h, int seed) {
  std::vector<std::uint8_t> pixels(std::size_t{w} * h * 4);
  Bench::FillPhoto(pixels, w, h, seed);
  auto image = std::make_shared<Inkora::XUImage>();
  image->SetSource(context, pixels, static_cast<std::int32_t>(w), static_cast<std::int32_t>(h));
  return image;
}

struct Document {
  static constexpr float Side = 4096;
  Document() {
    Dispatcher();
    service->SetUpEngine(panel, CanvasSize(Side, Side), {});
    auto context = service->GetContext();
    service->AddLayer(std::make_shared<Inkora::Layer>(Picture(context, 4096, 4096, 0), false));
    for (int i = 1; i <= 8; ++i) {
      auto layer = std::make_shared<Inkora::Layer>(Picture(context, 1600, 1200, i), true);
      layer->TranslationX(400.0F * i);
      layer->TranslationY(450.0F * i);
      layer->Rotation(10.0F * i);
      service->AddLayer(layer);
    }
    service->Draw();
  }
  ~Document() { service->Dispose(); }
  std::shared_ptr<Inkora::SwapChainPanel> panel = std::make_shared<Inkora::SwapChainPanel>();
  std::shared_ptr<DXDrawingService> service = std::make_shared<DXDrawingService>();
};

void BM_CreateIcon_4000x3000(benchmark::State& state) {
  Bench::UseThreads(state.range(0));
  Dispatcher();
  DXDrawingService service;
  auto panel = std::make_shared<Inkora::SwapChainPanel>();
  service.SetUpEngine(panel, CanvasSize(64, 64), {});
  auto texture = Inkor::UImage::CreateUImage(Picture(service.GetContext(), 4000, 3000, 1));
  for (auto _ : state) benchmark::DoNotOptimize(service.CreateIcon(texture));
  service.Dispose();
}
BENCHMARK(BM_CreateIcon_4000x3000)->Apply(OneThread);

void BM_CopyTextureBytes_4000x3000(benchmark::State& state) {
  Bench::UseThreads(state.range(0));
  std::vector<std::uint8_t> source(4000ull * 3000 * 4, 7);
  std::vector<std::uint8_t> target(source.size());
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), source.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyTextureBytes_4000x3000)->Apply(OneThread);

void BM_EngineScreenshot_4096(benchmark::State& state) {
  Bench::UseThreads(state.range(0));
  Document document;
  for (auto _ : state) benchmark::DoNotOptimize(document.service->Engine()->ReturnScreenshot(4096, 4096));
}
BENCHMARK(BM_EngineScreenshot_4096)->Apply(OneAndFourThreads);

void BM_ServiceScreenshot_4096(benchmark::State& state) {
  Bench::UseThreads(state.range(0));
  Document document;
  for (auto _ : state) benchmark::DoNotOptimize(document.service->GetScreenshot());
}
BENCHMARK(BM_ServiceScreenshot_4096)->Apply(OneAndFourThreads);

// The whole save; the PNG encoding of the same picture alone follows, to report it apart.
void BM_ServiceSaveAsPng_4096(benchmark::State& state) {
  Bench::UseThreads(state.range(0));
  Document document;
  for (auto _ : state) {
    auto saving = document.service->SaveAsFileAsync(Inkor::ImageType::Png);
    Dispatcher()->RunUntil(saving);
    auto file = saving.Result();
    state.PauseTiming();
    std::filesystem::remove(file->FileFullPath());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ServiceSaveAsPng_4096)->Apply(OneAndFourThreads);

void BM_PngEncodingAlone_4096(benchmark::State& state) {
  Bench::UseThreads(state.range(0));
  Document document;
  auto shot = document.service->GetScreenshot();
  for (auto _ : state) {
    auto saving = shot->SaveAsFileAsync(document.service->GetContext(), Inkor::ImageType::Png);
    Dispatcher()->RunUntil(saving);
    auto file = saving.Result();
    state.PauseTiming();
    std::filesystem::remove(file->FileFullPath());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PngEncodingAlone_4096)->Apply(OneAndFourThreads);

}  // namespace
