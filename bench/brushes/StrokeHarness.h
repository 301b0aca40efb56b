#pragma once

// What every brush benchmark measures with: a one-layer document at full HD on one core, pointer
// samples along a long path, the cost of one sample (Add and the engine Draw that shows it) at
// the start, middle and end of a stroke, and the same document's Draw without a brush.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Brush.h"
#include "engine/core/DrawEngine.h"
#include "engine/core/DrawingContext.h"
#include "engine/core/Layer.h"
#include "engine/core/SwapChainPanel.h"
#include "engine/core/SwapChainPresenter.h"
#include "engine/core/Touch.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/RenderThreads.h"

namespace BrushBench {

constexpr std::uint32_t Width = 1920;
constexpr std::uint32_t Height = 1080;
constexpr std::size_t StrokeSamples = 4000;
constexpr float SampleDistance = 3;
// Samples timed at each point of the stroke.
constexpr std::size_t Window = 50;

// The render threads held at one for the benchmark's life, as the targets are stated.
struct OneCore {
  OneCore() { Platform::Graphics::RenderThreads::Count(1); }
  ~OneCore() { Platform::Graphics::RenderThreads::Count(0); }
  OneCore(const OneCore&) = delete;
  OneCore& operator=(const OneCore&) = delete;
};

// A benchmark's name with the number of render threads it runs on, as every figure is stated.
inline std::string OnOneCore(const std::string& name) { return name + "/threads:1"; }

// A picture of `width` × `height` premultiplied BGRA pixels given by `pixel`(x, y).
inline std::shared_ptr<Inkora::XUImage> Picture(const std::shared_ptr<Inkora::DrawingContext>& context,
                                                std::uint32_t width, std::uint32_t height,
                                                const std::function<std::uint32_t(std::uint32_t, std::uint32_t)>& pixel) {
  std::vector<std::uint8_t> bytes(std::size_t{width} * height * 4);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint32_t bgra = pixel(x, y);  // 0xAARRGGBB
      std::uint8_t* p = &bytes[(std::size_t{y} * width + x) * 4];
      p[0] = static_cast<std::uint8_t>(bgra);
      p[1] = static_cast<std::uint8_t>(bgra >> 8);
      p[2] = static_cast<std::uint8_t>(bgra >> 16);
      p[3] = static_cast<std::uint8_t>(bgra >> 24);
    }
  }
  auto image = std::make_shared<Inkora::XUImage>();
  image->SetSource(context, bytes, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
  return image;
}

// An opaque photo-like picture: smooth colour ramps, so nothing is uniform.
inline std::shared_ptr<Inkora::XUImage> Photo(const std::shared_ptr<Inkora::DrawingContext>& context,
                                              std::uint32_t width, std::uint32_t height) {
  return Picture(context, width, height, [](std::uint32_t x, std::uint32_t y) {
    return 0xFF000000u | ((x * 255 / Width) & 0xFF) << 16 | ((y * 255 / Height) & 0xFF) << 8 | ((x + y) & 0xFF);
  });
}

// One engine presenting on a full-HD swap chain, with one layer holding a full-size photo.
struct OneLayerDocument {
  OneLayerDocument()
      : engine(std::make_shared<Inkora::DrawEngine>(std::make_shared<Inkora::SwapChainPresenter>(
            panel, Platform::Graphics::Size{double(Width), double(Height)}))),
        context(engine->DrawContext()),
        layer(std::make_shared<Inkora::Layer>(Photo(context, Width, Height), false)) {
    engine->AddLayer(layer);
    engine->Draw();
  }
  ~OneLayerDocument() {
    for (auto& release : atEnd) release();
  }
  OneLayerDocument(const OneLayerDocument&) = delete;
  OneLayerDocument& operator=(const OneLayerDocument&) = delete;

  // One frame, as the canvas asks for it after a change.
  void Draw() {
    layer->IsDrawNeeded(true);
    engine->Draw();
  }

  std::shared_ptr<Inkora::SwapChainPanel> panel = std::make_shared<Inkora::SwapChainPanel>();
  std::shared_ptr<Inkora::DrawEngine> engine;
  std::shared_ptr<Inkora::DrawingContext> context;
  std::shared_ptr<Inkora::Layer> layer;
  // Run when the document goes: a brush record that holds the layer lets it go here.
  std::vector<std::function<void()>> atEnd;
};

// `count` points `distance` apart (along the curve, to within a hundredth) on a wavy path that
// sweeps the canvas row by row, turning at the sides.
inline std::vector<Platform::Graphics::PointF> SamplePath(std::size_t count = StrokeSamples,
                                                          float distance = SampleDistance) {
  constexpr double margin = 100, rowHeight = 140, amplitude = 30, wave = 60;
  std::vector<Platform::Graphics::PointF> points;
  points.reserve(count);
  double x = margin, row = 0, direction = 1;
  while (points.size() < count) {
    const double baseY = margin + rowHeight * row;
    points.push_back({static_cast<float>(x), static_cast<float>(baseY + amplitude * std::sin(x / wave))});
    // dx so that the arc step is `distance`: ds = dx × √(1 + y'²).
    const double slope = amplitude / wave * std::cos(x / wave);
    x += direction * distance / std::sqrt(1 + slope * slope);
    if (x > Width - margin || x < margin) {
      direction = -direction;
      x += direction * distance;
      row = std::fmod(row + 1, 7);
    }
  }
  return points;
}

inline std::shared_ptr<Inkora::Touch> TouchAt(Platform::Graphics::PointF point) {
  auto touch = std::make_shared<Inkora::Touch>();
  touch->Point(point);
  return touch;
}

using BrushFactory = std::function<std::shared_ptr<Inkora::Brush>(OneLayerDocument&)>;

// Where in the stroke the timed samples lie: benchmark argument 0, 1 or 2.
inline std::size_t WindowStart(std::int64_t point, std::size_t count = StrokeSamples) {
  if (point <= 0) return 0;
  if (point == 1) return count / 2;
  return count - Window;
}

// Times one sample's work at the start, middle or end (state.range(0)) of a stroke of
// StrokeSamples samples. The samples before the window are added and drawn one by one,
// untimed, so a brush that keeps state between renders reaches the window as in real use.
inline void TimeStrokeSample(benchmark::State& state, const BrushFactory& make) {
  OneCore oneCore;
  OneLayerDocument document;
  const auto path = SamplePath();
  auto brush = make(document);
  document.layer->AddBrush(brush);
  const std::size_t first = WindowStart(state.range(0), path.size());
  for (std::size_t i = 0; i < first; ++i) {
    brush->Add(TouchAt(path[i]));
    document.Draw();
  }
  std::size_t next = first;
  for (auto _ : state) {
    brush->Add(TouchAt(path[next % path.size()]));
    document.Draw();
    ++next;
  }
  state.counters["touches"] = static_cast<double>(next);
}

// The same document with no brush, its picture changed all over before each frame: the layer
// composes it again and the engine composes and presents a new frame, the work every frame that
// changes the whole layer pays besides its brush.
inline void TimeLayerDraw(benchmark::State& state) {
  OneCore oneCore;
  OneLayerDocument document;
  const auto picture = document.layer->GetTexture()->GetBitmap();
  for (auto _ : state) {
    picture->MarkDirty();
    document.Draw();
  }
}

// The document drawn again with nothing changed: the frame the engine skips.
inline void TimeUnchangedDraw(benchmark::State& state) {
  OneCore oneCore;
  OneLayerDocument document;
  for (auto _ : state) document.Draw();
}

// Registers `name` timed at the start, middle and end of a stroke, Window samples each.
inline void RegisterStroke(const std::string& name, BrushFactory make) {
  benchmark::RegisterBenchmark(OnOneCore(name).c_str(), [make](benchmark::State& state) { TimeStrokeSample(state, make); })
      ->ArgName("start0_middle1_end2")
      ->DenseRange(0, 2)
      ->Iterations(Window)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

// Registers a brush drawn from new values (a slider being dragged): `step`(i) changes what the
// brush draws before frame i. A brush that completes is baked and dropped by its layer after the
// frame, as a sprite's repaint brush is; it is added again, as the sprite adds a fresh one.
// `kept` holds the brush in progress instead, so it is drawn at every frame and never baked:
// the brush's own cost without the layer's bake.
using RedrawStep = std::function<void(OneLayerDocument&, Inkora::Brush&, std::int64_t frame)>;
inline void RegisterRedraw(const std::string& name, BrushFactory make, RedrawStep step = {}, bool kept = false) {
  benchmark::RegisterBenchmark(OnOneCore(name).c_str(), [make, step, kept](benchmark::State& state) {
    OneCore oneCore;
    OneLayerDocument document;
    auto brush = make(document);
    if (kept) brush->InProgress(true);
    std::int64_t frame = 0;
    auto frameOnce = [&] {
      if (step) step(document, *brush, frame++);
      if (document.layer->Brushes().empty()) document.layer->AddBrush(brush);
      document.Draw();
    };
    frameOnce();
    for (auto _ : state) frameOnce();
  })->Unit(benchmark::kMillisecond)->UseRealTime();
}

inline void RegisterLayerDraw(const std::string& name) {
  benchmark::RegisterBenchmark(OnOneCore(name).c_str(), TimeLayerDraw)->Unit(benchmark::kMillisecond)->UseRealTime();
}

inline void RegisterUnchangedDraw(const std::string& name) {
  benchmark::RegisterBenchmark(OnOneCore(name).c_str(), TimeUnchangedDraw)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace BrushBench
