// One frame of an 8-layer document at full HD and 4K: the first frame (its buffers new to the
// process, and again after a document was closed, with what the pool kept of its buffers), a frame
// where nothing changed, a frame where the stroke in progress on a middle layer grew by one touch,
// one where a layer under four others moved by a few pixels, one where every layer changed (steady,
// and the first such frame with its buffers new to the process), and the first frame after the
// first one that needs the whole picture below a changed layer. Steady frames start after one
// untimed frame of the same change; that first one is timed apart, its buffers new. The thread
// count is in each name; times are real time. Targets on one core: first frame 50 ms at 1920 × 1080
// and 250 ms at 3840 × 2160; every layer changed 60 ms at 1920 × 1080; grown stroke 5 ms at 1920 ×
// 1080 and 16.7 ms at 3840 × 2160; moved layer 8 ms at 1920 × 1080. The peak memory of a
// 12-megapixel document of 10 layers, its first frame drawn, is to stay under 1 GiB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/brushes/SimpleBrush.h"
#include "engine/core/DrawEngine.h"
#include "engine/core/Layer.h"
#include "engine/core/SwapChainPresenter.h"
#include "engine/core/Touch.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/RenderThreads.h"
#include "platform/runtime/PixelMemory.h"

using namespace Inkora;
using Platform::Graphics::RenderThreads;

namespace {

constexpr int LayerCount = 8;
constexpr int StrokeLayer = 4;  // half the layers lie above it and blend again when it changes
constexpr int MovedLayer = 3;   // a photo with four layers above it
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
  Document(std::uint32_t width, std::uint32_t height, int layerCount = LayerCount)
      : engine(std::make_shared<DrawEngine>(
            std::make_shared<SwapChainPresenter>(panel, Platform::Graphics::Size{double(width), double(height)}))),
        width(width),
        height(height) {
    auto context = engine->DrawContext();
    engine->SetScreenBackgroundColor(Platform::Graphics::Color::FromArgb(255, 30, 30, 30));
    for (int i = 0; i < layerCount; ++i) {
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

std::unique_ptr<Document> Open(const benchmark::State& state) {
  return std::make_unique<Document>(static_cast<std::uint32_t>(state.range(0)),
                                    static_cast<std::uint32_t>(state.range(1)));
}

// Fresh memory a timed part took, per iteration: large buffers new to the process (new_buffers,
// new_MiB: each of their pages costs a fault and a zero-fill, far more on a virtual machine
// whose host took the pages back), the bytes the engine zeroed itself and the page faults.
struct FreshMemory {
  Platform::Runtime::PixelMemory::Counts start;
  long startFaults = 0;
  double mappedBuffers = 0, mappedMiB = 0, zeroedMiB = 0, faults = 0;
  static long Faults() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
  }
  void Start() {
    start = Platform::Runtime::PixelMemory::Counted();
    startFaults = Faults();
  }
  void Stop() {
    faults += static_cast<double>(Faults() - startFaults);
    const auto now = Platform::Runtime::PixelMemory::Counted();
    mappedBuffers += static_cast<double>(now.mappedBuffers - start.mappedBuffers);
    mappedMiB += static_cast<double>(now.mappedBytes - start.mappedBytes) / (1 << 20);
    zeroedMiB += static_cast<double>(now.zeroedBytes - start.zeroedBytes) / (1 << 20);
  }
  void Report(benchmark::State& state) const {
    const double n = std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["new_buffers"] = mappedBuffers / n;
    state.counters["new_MiB"] = mappedMiB / n;
    state.counters["zeroed_MiB"] = zeroedMiB / n;
    state.counters["page_faults"] = faults / n;
  }
};

// Times `timed` on a document whose buffers are all new to the process: the engine of the
// document before was disposed, which gives its pooled buffers back. `before` runs untimed.
template <class Before, class Timed>
void OnFreshDocument(benchmark::State& state, Before before, Timed timed) {
  Threads(state);
  FreshMemory fresh;
  for (auto _ : state) {
    state.PauseTiming();
    Platform::Runtime::PixelMemory::Trim();
    auto document = Open(state);
    before(*document);
    fresh.Start();
    state.ResumeTiming();
    timed(*document);
    state.PauseTiming();
    fresh.Stop();
    document->engine->Dispose();
    document.reset();
    state.ResumeTiming();
  }
  fresh.Report(state);
  RenderThreads::Count(0);
}

void BM_FirstFrame(benchmark::State& state) {
  OnFreshDocument(state, [](Document&) {}, [](Document& document) { document.engine->Draw(); });
}

// A document opened after another was closed without disposing its engine: its buffers come from
// the pool as far as the pool holds them (PixelMemory: 384 MiB in 12 buffers, less than a 4K
// document's textures and frame buffers), the rest are mapped anew, as new_MiB says. One document
// is opened and drawn first to fill it.
void BM_FirstFrameAfterAnotherClosed(benchmark::State& state) {
  Threads(state);
  Platform::Runtime::PixelMemory::Trim();
  Open(state)->engine->Draw();
  FreshMemory fresh;
  for (auto _ : state) {
    state.PauseTiming();
    auto document = Open(state);
    fresh.Start();
    state.ResumeTiming();
    document->engine->Draw();
    state.PauseTiming();
    fresh.Stop();
    document.reset();
    state.ResumeTiming();
  }
  fresh.Report(state);
  state.counters["pooled_MiB"] = static_cast<double>(Platform::Runtime::PixelMemory::PooledBytes()) / (1 << 20);
  Platform::Runtime::PixelMemory::Trim();
  RenderThreads::Count(0);
}

void BM_UnchangedFrame(benchmark::State& state) {
  Threads(state);
  Document document(static_cast<std::uint32_t>(state.range(0)), static_cast<std::uint32_t>(state.range(1)));
  document.stroke->End();
  document.engine->Draw();
  FreshMemory fresh;
  fresh.Start();
  for (auto _ : state) document.engine->Draw();
  fresh.Stop();
  fresh.Report(state);
  RenderThreads::Count(0);
}

// Every layer changed: each layer's graph built anew and evaluated whole on every frame (also
// the reference the kept graphs must match). The steady state: frames are drawn before timing
// starts until one leaves the pool as it found it, its buffers taken from the pool and given
// back; the first frames after the document's first fault fresh buffers in (see below).
void BM_RebuiltFrame(benchmark::State& state) {
  Threads(state);
  Document document(static_cast<std::uint32_t>(state.range(0)), static_cast<std::uint32_t>(state.range(1)));
  document.stroke->End();
  document.engine->CachesLayerOutput(false);
  document.engine->Draw();
  int warmUp = 0;
  for (std::size_t pooled = Platform::Runtime::PixelMemory::PooledBytes(); warmUp < 16;) {
    document.engine->Draw();
    ++warmUp;
    const std::size_t now = Platform::Runtime::PixelMemory::PooledBytes();
    if (now == pooled) break;
    pooled = now;
  }
  for (auto _ : state) document.engine->Draw();
  state.counters["warm_up_frames"] = warmUp;
  RenderThreads::Count(0);
}

// The first frame with every layer changed after a document's first frame, its buffers new to
// the process (the pool emptied before the document opens): the first-touch cost the steady
// state above leaves out.
void BM_RebuiltFrameFirstTouch(benchmark::State& state) {
  OnFreshDocument(
      state,
      [](Document& document) {
        document.stroke->End();
        document.engine->CachesLayerOutput(false);
        document.engine->Draw();
      },
      [](Document& document) { document.engine->Draw(); });
}

// The first change after a document's first frame that needs the whole picture below it: the
// full-frame layer under the top one turns translucent, its buffers new to the process. The
// first frame keeps the composed output of the top layer alone, so this frame composes the
// layers below once more and keeps their outputs from then on.
void BM_UpperLayerChangedAfterFirstFrame(benchmark::State& state) {
  OnFreshDocument(
      state, [](Document& document) { document.engine->Draw(); },
      [](Document& document) {
        document.layers[LayerCount - 2]->Alpha(0.8f);
        document.engine->Draw();
      });
}

// The first grown stroke and the first moved layer after a document's first frame, their
// buffers new to the process.
void BM_StrokeGrownFirstTouch(benchmark::State& state) {
  OnFreshDocument(
      state, [](Document& document) { document.engine->Draw(); },
      [](Document& document) {
        document.Grow();
        document.engine->Draw();
      });
}

void BM_LayerMovedFirstTouch(benchmark::State& state) {
  OnFreshDocument(
      state,
      [](Document& document) {
        document.stroke->End();
        document.engine->Draw();
      },
      [](Document& document) {
        auto& layer = *document.layers[MovedLayer];
        layer.TranslationX(layer.TranslationX() + 3);
        document.engine->Draw();
      });
}

void BM_StrokeGrown(benchmark::State& state) {
  Threads(state);
  Document document(static_cast<std::uint32_t>(state.range(0)), static_cast<std::uint32_t>(state.range(1)));
  document.engine->Draw();
  // The first change after the first frame fills the caches of the layers below it (timed in
  // BM_StrokeGrownFirstTouch); the steady state starts after it.
  document.Grow();
  document.engine->Draw();
  FreshMemory fresh;
  fresh.Start();
  for (auto _ : state) {
    document.Grow();
    document.engine->Draw();
  }
  fresh.Stop();
  fresh.Report(state);
  RenderThreads::Count(0);
}

// The layer under four others moves right and back by 3 pixels.
void BM_LayerMoved(benchmark::State& state) {
  Threads(state);
  Document document(static_cast<std::uint32_t>(state.range(0)), static_cast<std::uint32_t>(state.range(1)));
  document.stroke->End();
  document.engine->Draw();
  const auto& layer = document.layers[MovedLayer];
  const float x = layer->TranslationX();
  // The first move fills the caches of the layers below it (timed in BM_LayerMovedFirstTouch).
  layer->TranslationX(x + 3);
  document.engine->Draw();
  layer->TranslationX(x);
  document.engine->Draw();
  bool right = false;
  FreshMemory fresh;
  fresh.Start();
  for (auto _ : state) {
    right = !right;
    layer->TranslationX(right ? x + 3 : x);
    document.engine->Draw();
  }
  fresh.Stop();
  fresh.Report(state);
  RenderThreads::Count(0);
}

// VmHWM, the peak resident memory since it was last reset.
double PeakResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  }
  return 0;
}

// A 12-megapixel document of 10 layers opened and its first frame drawn: the peak of the
// process's resident memory over that, everything before it left out.
void BM_PeakMemory12Mp(benchmark::State& state) {
  RenderThreads::Count(static_cast<unsigned>(state.range(0)));
  double peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Platform::Runtime::PixelMemory::Trim();
    std::ofstream("/proc/self/clear_refs") << "5";
    state.ResumeTiming();
    auto document = std::make_unique<Document>(4000, 3000, 10);
    document->engine->Draw();
    peak = std::max(peak, PeakResidentMiB());
    state.PauseTiming();
    document->engine->Dispose();
    document.reset();
    state.ResumeTiming();
  }
  state.counters["peak_MiB"] = peak;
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
BENCHMARK(BM_FirstFrameAfterAnotherClosed)->Apply(Sizes);
BENCHMARK(BM_UnchangedFrame)->Apply(Sizes);
BENCHMARK(BM_StrokeGrown)->Apply(Sizes);
BENCHMARK(BM_LayerMoved)->Apply(Sizes);
BENCHMARK(BM_RebuiltFrame)->Apply(Sizes);
BENCHMARK(BM_RebuiltFrameFirstTouch)->Apply(Sizes);
BENCHMARK(BM_UpperLayerChangedAfterFirstFrame)->Apply(Sizes);
BENCHMARK(BM_StrokeGrownFirstTouch)->Apply(Sizes);
BENCHMARK(BM_LayerMovedFirstTouch)->Apply(Sizes);
BENCHMARK(BM_PeakMemory12Mp)->Args({1})->ArgNames({"threads"})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
