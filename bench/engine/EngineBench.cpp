// One frame of an 8-layer document at full HD and 4K: the first frame, a frame where nothing
// changed, and a frame where the stroke in progress on a middle layer grew by one touch. The
// goal is 60 frames per second (16.7 ms) for the last two at 1920 × 1080 on one core.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/brushes/SimpleBrush.h"
#include "engine/core/DrawEngine.h"
#include "engine/core/Layer.h"
#include "engine/core/SwapChainPresenter.h"
#include "engine/core/Touch.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/RenderThreads.h"

using namespace Inkora;
using Platform::Graphics::RenderThreads;

namespace {

constexpr int LayerCount = 8;
constexpr int StrokeLayer = 4;  // half the layers lie above it and blend again when it changes
constexpr std::size_t TouchesPerStroke = 64;

std::shared_ptr<XUImage> Picture(const std::shared_ptr<DrawingContext>& context, std::uint32_t w, std::uint32_t h,
                                 int seed, bool opaque) {
  std::vector<std::uint8_t> pixels(std::size_t{w} * h * 4, 0);
  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      std::uint8_t* p = &pixels[(std::size_t{y} * w + x) * 4];
      const bool inside = opaque || ((x / 64 + y / 64 + seed) % 3 == 0);
      if (!inside) continue;
      p[0] = static_cast<std::uint8_t>((x * 7 + seed * 40) & 0xFF);
      p[1] = static_cast<std::uint8_t>((y * 5 + seed * 20) & 0xFF);
      p[2] = static_cast<std::uint8_t>(((x + y) * 3) & 0xFF);
      p[3] = 255;
    }
  }
  auto image = std::make_shared<XUImage>();
  image->SetSource(context, pixels, static_cast<std::int32_t>(w), static_cast<std::int32_t>(h));
  return image;
}

std::shared_ptr<Touch> TouchAt(float x, float y) {
  auto touch = std::make_shared<Touch>();
  touch->Point({x, y});
  return touch;
}

// A canvas, then photos and sticker layers in turn: some placed off the origin, one blended with
// multiply, one with a shadow, one adjusted.
struct Document {
  Document(std::uint32_t width, std::uint32_t height)
      : engine(std::make_shared<DrawEngine>(
            std::make_shared<SwapChainPresenter>(panel, Platform::Graphics::Size{double(width), double(height)}))),
        width(width),
        height(height) {
    auto context = engine->DrawContext();
    engine->SetScreenBackgroundColor(Platform::Graphics::Color::FromArgb(255, 30, 30, 30));
    for (int i = 0; i < LayerCount; ++i) {
      const bool photo = i % 2 == 1;
      const std::uint32_t w = photo ? width * 3 / 5 : width, h = photo ? height * 3 / 5 : height;
      auto layer = std::make_shared<Layer>(Picture(context, w, h, i, i == 0 || photo), false);
      if (photo) {
        layer->TranslationX(static_cast<float>(width / 10 * (i % 4)));
        layer->TranslationY(static_cast<float>(height / 12 * (i % 3)));
      }
      if (i == 3) layer->BlendMode(BlendModes::Multiply);
      if (i == 5) layer->SetShadowParams(6, 8, 8, true);
      if (i == 7) layer->GetAdjustInfo()->ContrastValue(0.2f);
      engine->AddLayer(layer);
      layers.push_back(layer);
    }
    stroke = std::make_shared<SimpleBrush>();
    stroke->SetProperties(12, Platform::Graphics::Color::FromArgb(255, 220, 40, 40), 1);
    layers[StrokeLayer]->AddBrush(stroke);
    Grow();
  }

  // One touch further along a zig-zag; a long stroke starts over so every frame costs the same.
  void Grow() {
    if (stroke->Touches().size() >= TouchesPerStroke) stroke->ClearTouches();
    const auto n = static_cast<float>(stroke->Touches().size());
    stroke->Add(TouchAt(width * (0.1f + 0.8f * n / TouchesPerStroke), height * (0.5f + 0.3f * std::sin(n * 0.7f))));
  }

  std::shared_ptr<SwapChainPanel> panel = std::make_shared<SwapChainPanel>();
  std::shared_ptr<DrawEngine> engine;
  std::vector<std::shared_ptr<Layer>> layers;
  std::shared_ptr<SimpleBrush> stroke;
  std::uint32_t width;
  std::uint32_t height;
};

void Threads(benchmark::State& state) { RenderThreads::Count(static_cast<unsigned>(state.range(2))); }

void BM_FirstFrame(benchmark::State& state) {
  Threads(state);
  for (auto _ : state) {
    state.PauseTiming();
    auto document = std::make_unique<Document>(static_cast<std::uint32_t>(state.range(0)),
                                               static_cast<std::uint32_t>(state.range(1)));
    state.ResumeTiming();
    document->engine->Draw();
    state.PauseTiming();
    document.reset();
    state.ResumeTiming();
  }
  RenderThreads::Count(0);
}

void BM_UnchangedFrame(benchmark::State& state) {
  Threads(state);
  Document document(static_cast<std::uint32_t>(state.range(0)), static_cast<std::uint32_t>(state.range(1)));
  document.stroke->End();
  document.engine->Draw();
  for (auto _ : state) document.engine->Draw();
  RenderThreads::Count(0);
}

// The reference: every layer's graph built anew and evaluated whole on every frame.
void BM_RebuiltFrame(benchmark::State& state) {
  Threads(state);
  Document document(static_cast<std::uint32_t>(state.range(0)), static_cast<std::uint32_t>(state.range(1)));
  document.stroke->End();
  document.engine->CachesLayerOutput(false);
  document.engine->Draw();
  for (auto _ : state) document.engine->Draw();
  RenderThreads::Count(0);
}

void BM_StrokeGrown(benchmark::State& state) {
  Threads(state);
  Document document(static_cast<std::uint32_t>(state.range(0)), static_cast<std::uint32_t>(state.range(1)));
  document.engine->Draw();
  for (auto _ : state) {
    document.Grow();
    document.engine->Draw();
  }
  RenderThreads::Count(0);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
    for (int threads : {1, 4}) b->Args({w, h, threads});
  }
  b->ArgNames({"w", "h", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_FirstFrame)->Apply(Sizes);
BENCHMARK(BM_UnchangedFrame)->Apply(Sizes);
BENCHMARK(BM_StrokeGrown)->Apply(Sizes);
BENCHMARK(BM_RebuiltFrame)->Apply(Sizes);
