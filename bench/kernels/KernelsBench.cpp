// The engine's own effect kernels over a whole picture, computed afresh in each iteration, with
// the settings its brushes use. Arguments: width, height, threads. Take medians over
// repetitions; the machines are shared.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>

#include "engine/core/LutEffect.h"
#include "engine/core/RadialStretchEffect.h"
#include "engine/core/RunOutEffect.h"
#include "engine/core/SobelEffect.h"
#include "engine/core/TinyPlanetEffect.h"
#include "platform/graphics/CustomEffect.h"
#include "platform/graphics/RenderThreads.h"

using namespace Platform::Graphics;
using namespace Inkora;

namespace {

SizeU SizeOf(const benchmark::State& state) {
  return {static_cast<std::uint32_t>(state.range(0)), static_cast<std::uint32_t>(state.range(1))};
}

// An opaque photo-like picture: gradients and a pattern, nothing a kernel can skip.
std::shared_ptr<Bitmap> Picture(SizeU size) {
  auto picture = Bitmap::Create(size);
  for (std::uint32_t y = 0; y < size.height; ++y) {
    std::uint8_t* row = picture->Bits() + std::size_t{picture->Stride()} * y;
    for (std::uint32_t x = 0; x < size.width; ++x) {
      row[4 * x] = std::uint8_t(x * 255 / size.width);
      row[4 * x + 1] = std::uint8_t(y * 255 / size.height);
      row[4 * x + 2] = std::uint8_t((x ^ y) & 255);
      row[4 * x + 3] = 255;
    }
  }
  picture->MarkDirty();
  return picture;
}

std::shared_ptr<Bitmap> WarmTable() {
  auto table = Bitmap::Create({64, 4096});
  for (std::uint32_t y = 0; y < 4096; ++y) {
    std::uint8_t* row = table->Bits() + std::size_t{table->Stride()} * y;
    for (std::uint32_t r = 0; r < 64; ++r) {
      row[4 * r] = std::uint8_t((y / 64) * 255 / 63 * 9 / 10);
      row[4 * r + 1] = std::uint8_t((y % 64) * 255 / 63);
      row[4 * r + 2] = std::uint8_t(std::min(255u, r * 255 / 63 + 12));
      row[4 * r + 3] = 255;
    }
  }
  table->MarkDirty();
  return table;
}

void Run(benchmark::State& state, std::shared_ptr<const EffectDefinition> definition,
         const std::function<void(CustomEffect&, SizeU)>& setUp) {
  const SizeU size = SizeOf(state);
  const auto picture = Picture(size);
  const auto effect = CustomEffect::Create(std::move(definition));
  effect->SetInput(0, picture);
  setUp(*effect, size);
  RenderThreads::Count(static_cast<unsigned>(state.range(2)));
  const RectI all{0, 0, std::int32_t(size.width), std::int32_t(size.height)};
  effect->Evaluate(all, {});
  for (auto _ : state) {
    picture->MarkDirty();
    benchmark::DoNotOptimize(effect->Evaluate(all, {}).bitmap.get());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t{size.width} * size.height);
  RenderThreads::Count(0);
}

void Lut(benchmark::State& state) {
  const auto table = WarmTable();
  Run(state, LutEffect::Definition(), [&](CustomEffect& e, SizeU) { e.SetInput(1, table); });
}

void Sobel(benchmark::State& state) {
  Run(state, SobelEffect::Definition(), [](CustomEffect&, SizeU) {});
}

// The radial stretch over a half turn with a radius twice what covers the picture.
void RadialStretch(benchmark::State& state) {
  Run(state, RadialStretchEffect::Definition(), [](CustomEffect& e, SizeU s) {
    e.SetValue(RadialStretchEffect::Center, PointF{s.width / 2.0f, s.height / 2.0f});
    e.SetValue(RadialStretchEffect::Radius, std::hypot(float(s.width), float(s.height)));
    e.SetValue(RadialStretchEffect::Angle1, -90.0f);
    e.SetValue(RadialStretchEffect::Angle2, 90.0f);
    e.SetValue(RadialStretchEffect::Depth, 2.0f);
  });
}

// The radial stretch's radius against its usual one, a circle across half the picture's height all
// round (the run-out brush's benchmark), whose time every other radius should stay within twice
// of: argument 3 is the radius in hundredths of the usual one, argument 4 the sector's sweep in
// degrees (0 all round).
void RadialStretchReach(benchmark::State& state) {
  const float reach = static_cast<float>(state.range(3)) / 100, sweep = static_cast<float>(state.range(4));
  Run(state, RadialStretchEffect::Definition(), [&](CustomEffect& e, SizeU s) {
    e.SetValue(RadialStretchEffect::Center, PointF{s.width / 2.0f, s.height / 2.0f});
    e.SetValue(RadialStretchEffect::Radius, reach * s.height * 500 / 1080);
    e.SetValue(RadialStretchEffect::Angle1, -sweep / 2);
    e.SetValue(RadialStretchEffect::Angle2, sweep / 2);
    e.SetValue(RadialStretchEffect::Depth, 1.45f);
  });
}

void RadialReaches(benchmark::internal::Benchmark* b) {
  // 100: the usual radius; 222: the picture's corners at 16:9; 2000: far beyond them.
  for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
    for (int reach : {100, 222, 2000}) {
      for (int sweep : {0, 180}) b->Args({w, h, 1, reach, sweep});
    }
  }
  b->ArgNames({"width", "height", "threads", "reach", "sweep"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

void RunOut(benchmark::State& state) {
  Run(state, RunOutEffect::Definition(), [](CustomEffect& e, SizeU s) {
    e.SetValue(RunOutEffect::Left, PointF{s.width / 2.0f, 0});
    e.SetValue(RunOutEffect::Right, PointF{s.width / 2.0f + 50, float(s.height)});
    e.SetValue(RunOutEffect::RunDirection, 5.0f);
    e.SetValue(RunOutEffect::RunLength, s.width / 4.0f);
  });
}

void TinyPlanet(benchmark::State& state) {
  Run(state, TinyPlanetEffect::Definition(), [](CustomEffect& e, SizeU s) {
    e.SetValue(TinyPlanetEffect::Height, float(s.height));
  });
}

void Arguments(benchmark::internal::Benchmark* b) {
  for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
    for (int threads : {1, 4}) b->Args({w, h, threads});
  }
  b->ArgNames({"width", "height", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(Lut)->Apply(Arguments);
BENCHMARK(Sobel)->Apply(Arguments);
BENCHMARK(RadialStretch)->Apply(Arguments);
BENCHMARK(RadialStretchReach)->Apply(RadialReaches);
BENCHMARK(RunOut)->Apply(Arguments);
BENCHMARK(TinyPlanet)->Apply(Arguments);
