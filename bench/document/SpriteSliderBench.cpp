// A settings slider being dragged: each step writes Contrast or Opacity on one sprite and draws,
// on a 1920 × 1080 document of eight sprites over photo textures, for the lowest sprite (all the
// others blend again) and the top one. Goal: each step under 16.7 ms on four threads; one thread
// is measured too ("threads:N" names the engine's thread count). Wall-clock times.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/DXDrawingService.h"
#include "editor/document/TransformSpriteBase.h"
#include "editor/document/UImage.h"
#include "engine/core/Layer.h"
#include "engine/core/SwapChainPanel.h"
#include "engine/core/XUImage.h"
#include "platform/imaging/WriteableBitmap.h"
#include "platform/threading/Dispatcher.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"

using namespace LumivaPro::Editor;

namespace {

// A photo-like sprite whose texture is made in memory.
class PhotoSprite : public TransformSpriteBase {
 public:
  PhotoSprite(std::shared_ptr<Lumiva::Services::ICommonServices> common, std::shared_ptr<DXDrawingService> service,
              int seed)
      : TransformSpriteBase(ToolType::AddPhoto, std::move(common), service), service_(std::move(service)), seed_(seed) {}

  Task CreateLayerItemModelAsync(Resource) override { co_return; }
  Task ApplyInitialSettings(Resource) override { co_return; }
  Platform::Threading::Task<Image> GenerateTexture(Resource) override {
    const std::uint32_t w = 1280, h = 960;
    auto bitmap = std::make_shared<Platform::Imaging::WriteableBitmap>(w, h);
    Bench::FillPhoto(bitmap->PixelBuffer().Bytes(), w, h, seed_);
    // Loaded through the wrapper, so that it records the picture's size.
    co_return co_await service_->CreateUImage(bitmap);
  }
  Task AdjustAndAddDxLayer() override {
    DrawingService()->AddLayer(DxLayer());
    co_return;
  }

 private:
  std::shared_ptr<DXDrawingService> service_;
  int seed_;
};

struct SliderDocument {
  SliderDocument() {
    dispatcher = Bench::PrepareProcess();
    CanvasValues::SwapChainScaleStatic(1.0F);
    service->SetUpEngine(panel, CanvasSize(1920, 1080), {});
    auto common = std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>());
    for (int i = 0; i < 8; ++i) {
      auto sprite = std::make_shared<PhotoSprite>(common, service, i);
      auto setup = sprite->SetupSprite(std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>());
      dispatcher->RunUntil(setup);
      setup.Wait();
      sprite->RenderSprite({240.0 + 180.0 * i, 200.0 + 80.0 * i});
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
  std::vector<std::shared_ptr<PhotoSprite>> sprites;
};

// One slider step: the value written, then the frame drawn.
void Drag(benchmark::State& state, bool top, bool contrast) {
  Bench::UseThreads(state.range(0));
  SliderDocument document;
  auto& sprite = top ? *document.sprites.back() : *document.sprites.front();
  int step = 0;
  for (auto _ : state) {
    const float value = static_cast<float>(step++ % 60) + 20.0F;
    if (contrast) sprite.Contrast(value);
    else sprite.Opacity(value);
    document.service->Draw();
  }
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
