// A settings slider being dragged: each step writes Contrast or Opacity on a 12-megapixel photo
// sprite shown at the board's size (1440 × 1080 on a 1920 × 1080 board) and draws and presents a
// frame, with seven smaller photo sprites over it (the photo lowest: all the others blend again)
// or under it (the photo on top). Goal: each step under 16.7 ms on four threads; one thread is
// measured too ("threads:N" names the engine's thread count). Wall-clock times.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/DXDrawingService.h"
#include "engine/core/Layer.h"
#include "engine/core/SwapChainPanel.h"
#include "engine/core/XUImage.h"
#include "platform/threading/Dispatcher.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"

using namespace LumivaPro::Editor;

namespace {

// Eight sprites, the 12-megapixel photo at `photoAt` (0 lowest, 7 top).
struct SliderDocument {
  explicit SliderDocument(int photoAt) {
    dispatcher = Bench::PrepareProcess();
    CanvasValues::SwapChainScaleStatic(1.0F);
    service->SetUpEngine(panel, CanvasSize(1920, 1080), {});
    auto common = std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>());
    for (int i = 0; i < 8; ++i) {
      const bool photo = i == photoAt;
      auto sprite = std::make_shared<Bench::PhotoSprite>(common, service, i, photo ? 4000 : 1280, photo ? 3000 : 960);
      auto setup = sprite->SetupSprite(std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>());
      dispatcher->RunUntil(setup);
      setup.Wait();
      if (photo) {
        sprite->Width(1440);
        sprite->Height(1080);
        sprite->RenderSprite({240.0, 0.0});
      } else {
        sprite->RenderSprite({240.0 + 180.0 * i, 200.0 + 80.0 * i});
      }
      sprites.push_back(sprite);
    }
    service->Draw();
  }
  ~SliderDocument() {
    service->Dispose();
  }
  std::shared_ptr<Platform::Threading::Dispatcher> dispatcher;
  std::shared_ptr<Inkora::SwapChainPanel> panel = std::make_shared<Inkora::SwapChainPanel>();
  std::shared_ptr<DXDrawingService> service = std::make_shared<DXDrawingService>();
  std::vector<std::shared_ptr<Bench::PhotoSprite>> sprites;
};

// One slider step on the photo: the value written, then the frame drawn and presented.
void Drag(benchmark::State& state, bool top, bool contrast) {
  Bench::UseThreads(state.range(0));
  const int photoAt = top ? 7 : 0;
  SliderDocument document(photoAt);
  auto& sprite = *document.sprites[static_cast<std::size_t>(photoAt)];
  const std::uint64_t presentedBefore = document.panel->PresentCount();
  int step = 0;
  for (auto _ : state) {
    const float value = static_cast<float>(step++ % 60) + 20.0F;
    if (contrast) sprite.Contrast(value);
    else sprite.Opacity(value);
    document.service->Draw();
  }
  const auto presented = static_cast<benchmark::IterationCount>(document.panel->PresentCount() - presentedBefore);
  if (presented < state.iterations()) state.SkipWithError("a step presented no frame");
}

void BM_ContrastStep_Lowest(benchmark::State& state) { Drag(state, false, true); }
void BM_ContrastStep_Top(benchmark::State& state) { Drag(state, true, true); }
void BM_OpacityStep_Lowest(benchmark::State& state) { Drag(state, false, false); }
void BM_OpacityStep_Top(benchmark::State& state) { Drag(state, true, false); }
BENCHMARK(BM_ContrastStep_Lowest)->Arg(1)->Arg(4)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60);
BENCHMARK(BM_ContrastStep_Top)->Arg(1)->Arg(4)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60);
BENCHMARK(BM_OpacityStep_Lowest)->Arg(1)->Arg(4)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60);
BENCHMARK(BM_OpacityStep_Top)->Arg(1)->Arg(4)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60);

}  // namespace
