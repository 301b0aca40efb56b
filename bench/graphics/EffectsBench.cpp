// Effects beside what other libraries take for the same work, in the same run: the blur beside
// libvips' gaussblur, each blend mode beside cairo's operator of the same name and cairo's plain
// OVER, a colour-matrix pass beside a copy of the same bytes.
// Arguments: width, height, threads. Take medians over repetitions; the machines are shared.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstring>
#include <string>
#include <vector>
#if LUMIVA_HAVE_VIPS
#include <vips/vips8>
#endif

#include "platform/graphics/BlendEffect.h"
#include "platform/graphics/ColorMatrixEffect.h"
#include "platform/graphics/GaussianBlurEffect.h"
#include "platform/graphics/RenderThreads.h"

using namespace Platform::Graphics;

namespace {

const std::int64_t kSizes[][2] = {{1920, 1080}, {3840, 2160}};

SizeU SizeOf(const benchmark::State& state) {
  return {static_cast<std::uint32_t>(state.range(0)), static_cast<std::uint32_t>(state.range(1))};
}

// A photo-like picture with soft gradients and, when asked, alpha that varies across it, so
// that no library can take an opaque shortcut.
std::shared_ptr<Bitmap> Picture(SizeU size, bool translucent, int seed) {
  auto picture = Bitmap::Create(size);
  for (std::uint32_t y = 0; y < size.height; ++y) {
    std::uint8_t* row = picture->Bits() + std::size_t{picture->Stride()} * y;
    for (std::uint32_t x = 0; x < size.width; ++x) {
      const int a = translucent ? 64 + int((x * 7 + y * 3 + seed) % 192) : 255;
      const int c[3] = {int((x + seed) * 255 / size.width), int((y + seed) * 255 / size.height),
                        int((x ^ (y + seed)) & 255)};
      for (int k = 0; k < 3; ++k) row[4 * x + k] = std::uint8_t(c[k] * a / 255);
      row[4 * x + 3] = std::uint8_t(a);
    }
  }
  picture->MarkDirty();
  return picture;
}

void Pixels(benchmark::State& state, SizeU size) {
  state.SetItemsProcessed(state.iterations() * std::int64_t{size.width} * size.height);
}

// The effect computed again in every iteration: its input is marked changed, as drawing into
// it would.
void RunEffect(benchmark::State& state, Effect& effect, Bitmap& input, SizeU size) {
  RenderThreads::Count(static_cast<unsigned>(state.range(2)));
  const RectI all{0, 0, std::int32_t(size.width), std::int32_t(size.height)};
  // Once before timing: the output's memory is then in place, as it is from the second frame on.
  effect.Evaluate(all, {});
  for (auto _ : state) {
    input.MarkDirty();
    benchmark::DoNotOptimize(effect.Evaluate(all, {}).bitmap.get());
  }
  Pixels(state, size);
  RenderThreads::Count(0);
}

// Blur ----------------------------------------------------------------------------------------

void BlurOurs(benchmark::State& state, float sigma) {
  const SizeU size = SizeOf(state);
  const auto picture = Picture(size, false, 0);
  const auto blur = GaussianBlurEffect::Create();
  blur->StandardDeviation(sigma);
  blur->BorderMode(BorderMode::Hard);
  blur->SetInput(0, picture);
  RunEffect(state, *blur, *picture, size);
}

#if LUMIVA_HAVE_VIPS
void BlurVips(benchmark::State& state, float sigma) {
  static const bool started = [] {
    if (VIPS_INIT("bench_graphics") != 0) vips_error_exit(nullptr);
    return true;
  }();
  benchmark::DoNotOptimize(started);
  const SizeU size = SizeOf(state);
  const auto picture = Picture(size, false, 0);
  vips_concurrency_set(static_cast<int>(state.range(2)));
  vips_cache_set_max(0);
  const vips::VImage image = vips::VImage::new_from_memory(
      picture->Bits(), std::size_t{picture->Stride()} * size.height, int(size.width), int(size.height), 4,
      VIPS_FORMAT_UCHAR);
  for (auto _ : state) {
    const vips::VImage blurred =
        image.gaussblur(sigma, vips::VImage::option()->set("precision", VIPS_PRECISION_INTEGER));
    std::size_t bytes = 0;
    void* memory = blurred.write_to_memory(&bytes);
    benchmark::DoNotOptimize(memory);
    g_free(memory);
  }
  Pixels(state, size);
}
#endif

// Blend ---------------------------------------------------------------------------------------

struct BlendInputs {
  std::shared_ptr<Bitmap> backdrop;
  std::shared_ptr<Bitmap> source;
};

BlendInputs MakeBlendInputs(SizeU size) { return {Picture(size, true, 0), Picture(size, true, 97)}; }

void BlendOurs(benchmark::State& state, BlendMode mode) {
  const SizeU size = SizeOf(state);
  const BlendInputs in = MakeBlendInputs(size);
  const auto blend = BlendEffect::Create();
  blend->Mode(mode);
  blend->SetInput(0, in.backdrop);
  blend->SetInput(1, in.source);
  RunEffect(state, *blend, *in.source, size);
}

cairo_surface_t* Surface(Bitmap& bitmap) {
  return cairo_image_surface_create_for_data(bitmap.Bits(), CAIRO_FORMAT_ARGB32, int(bitmap.PixelSize().width),
                                             int(bitmap.PixelSize().height), int(bitmap.Stride()));
}

// cairo composes onto its destination in place: a fresh copy of the backdrop is not part of the
// work, so the destination keeps being composed onto (the cost does not depend on its content).
void BlendCairo(benchmark::State& state, cairo_operator_t op) {
  const SizeU size = SizeOf(state);
  const BlendInputs in = MakeBlendInputs(size);
  cairo_surface_t* destination = Surface(*in.backdrop);
  cairo_surface_t* source = Surface(*in.source);
  for (auto _ : state) {
    cairo_t* cr = cairo_create(destination);
    cairo_set_operator(cr, op);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(destination);
  }
  cairo_surface_destroy(source);
  cairo_surface_destroy(destination);
  Pixels(state, size);
}

// Colour matrix ------------------------------------------------------------------------------

// On an opaque photo, as layers mostly are, and on a translucent picture.
void ColorMatrixOurs(benchmark::State& state, bool translucent) {
  const SizeU size = SizeOf(state);
  const auto picture = Picture(size, translucent, 0);
  const auto effect = ColorMatrixEffect::Create();
  ColorMatrix m = ColorMatrix::Saturation(1.4f) * ColorMatrix::HueRotation(20);
  m.m[4] = {0.02f, -0.01f, 0.03f, 0};
  effect->Matrix(m);
  effect->SetInput(0, picture);
  RunEffect(state, *effect, *picture, size);
}

void MemoryCopy(benchmark::State& state) {
  const SizeU size = SizeOf(state);
  const auto from = Picture(size, true, 0);
  const auto to = Bitmap::Create(size);
  const std::size_t bytes = std::size_t{from->Stride()} * size.height;
  for (auto _ : state) {
    std::memcpy(to->Bits(), from->Bits(), bytes);
    benchmark::ClobberMemory();
  }
  Pixels(state, size);
}

const char* kModeNames[] = {"Multiply",     "Screen",     "Darken",     "Lighten",     "Dissolve",
                            "ColorBurn",    "LinearBurn", "DarkerColor", "LighterColor", "ColorDodge",
                            "LinearDodge",  "Overlay",    "SoftLight",  "HardLight",   "VividLight",
                            "LinearLight",  "PinLight",   "HardMix",    "Difference",  "Exclusion",
                            "Hue",          "Saturation", "Color",      "Luminosity",  "Subtract",
                            "Division"};

// cairo's operator of the same name, where it has one.
int CairoOperator(BlendMode mode) {
  switch (mode) {
    case BlendMode::Multiply: return CAIRO_OPERATOR_MULTIPLY;
    case BlendMode::Screen: return CAIRO_OPERATOR_SCREEN;
    case BlendMode::Overlay: return CAIRO_OPERATOR_OVERLAY;
    case BlendMode::Darken: return CAIRO_OPERATOR_DARKEN;
    case BlendMode::Lighten: return CAIRO_OPERATOR_LIGHTEN;
    case BlendMode::ColorDodge: return CAIRO_OPERATOR_COLOR_DODGE;
    case BlendMode::ColorBurn: return CAIRO_OPERATOR_COLOR_BURN;
    case BlendMode::HardLight: return CAIRO_OPERATOR_HARD_LIGHT;
    case BlendMode::SoftLight: return CAIRO_OPERATOR_SOFT_LIGHT;
    case BlendMode::Difference: return CAIRO_OPERATOR_DIFFERENCE;
    case BlendMode::Exclusion: return CAIRO_OPERATOR_EXCLUSION;
    case BlendMode::Hue: return CAIRO_OPERATOR_HSL_HUE;
    case BlendMode::Saturation: return CAIRO_OPERATOR_HSL_SATURATION;
    case BlendMode::Color: return CAIRO_OPERATOR_HSL_COLOR;
    case BlendMode::Luminosity: return CAIRO_OPERATOR_HSL_LUMINOSITY;
    default: return -1;
  }
}

// Cairo and the copy are single-threaded: only the one-thread rows are run for them.
benchmark::internal::Benchmark* Configure(benchmark::internal::Benchmark* b, bool threaded = true) {
  for (const auto& size : kSizes) {
    for (std::int64_t threads : {1, 4}) {
      if (threads == 1 || threaded) b->Args({size[0], size[1], threads});
    }
  }
  return b->ArgNames({"w", "h", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

benchmark::internal::Benchmark* ConfigureOneThread(benchmark::internal::Benchmark* b) { return Configure(b, false); }

const bool kRegistered = [] {
  for (float sigma : {2.0f, 20.0f, 100.0f}) {
    const std::string s = std::to_string(int(sigma));
    Configure(benchmark::RegisterBenchmark(("Blur/sigma" + s + "/Ours").c_str(), BlurOurs, sigma));
#if LUMIVA_HAVE_VIPS
    Configure(benchmark::RegisterBenchmark(("Blur/sigma" + s + "/Vips").c_str(), BlurVips, sigma));
#endif
  }
  ConfigureOneThread(benchmark::RegisterBenchmark("Blend/Over/Cairo", BlendCairo, CAIRO_OPERATOR_OVER));
  for (int i = 0; i < BlendModeCount; ++i) {
    const auto mode = static_cast<BlendMode>(i);
    const std::string name = std::string("Blend/") + kModeNames[i];
    Configure(benchmark::RegisterBenchmark((name + "/Ours").c_str(), BlendOurs, mode));
    if (CairoOperator(mode) >= 0) {
      ConfigureOneThread(benchmark::RegisterBenchmark((name + "/Cairo").c_str(), BlendCairo,
                                                      static_cast<cairo_operator_t>(CairoOperator(mode))));
    }
  }
  Configure(benchmark::RegisterBenchmark("ColorMatrix/Opaque/Ours", ColorMatrixOurs, false));
  Configure(benchmark::RegisterBenchmark("ColorMatrix/Translucent/Ours", ColorMatrixOurs, true));
  ConfigureOneThread(benchmark::RegisterBenchmark("ColorMatrix/MemoryCopy", MemoryCopy));
  return true;
}();

}  // namespace
