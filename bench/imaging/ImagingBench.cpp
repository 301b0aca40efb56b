// Decoding, scaling to the working size and re-encoding a 12-megapixel photo, the work a picture
// does on its way into the editor. Figures are megapixels of the source per second.
//
// Set LUMIVA_BENCH_SAMPLES to a folder to have the generated JPEG and PNG written there, so
// other tools can be measured on the same files.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "platform/storage/AtomicFile.h"
#include "platform/imaging/BitmapDecoder.h"
#include "platform/imaging/BitmapEncoder.h"
#include "platform/imaging/Resampler.h"

using namespace Platform::Imaging;

namespace {
constexpr std::uint32_t SourceWidth = 4000;
constexpr std::uint32_t SourceHeight = 3000;
constexpr double SourceMegapixels = SourceWidth * SourceHeight / 1e6;
// The editor's pixel budget (2048 × 2048) at the source's aspect ratio: 2364 × 1773.
constexpr double Budget = 4'194'304;
const std::uint32_t WorkingWidth = static_cast<std::uint32_t>(std::sqrt(Budget * SourceWidth / SourceHeight));
const std::uint32_t WorkingHeight =
    static_cast<std::uint32_t>(Budget / std::sqrt(Budget * SourceWidth / SourceHeight));

// Smooth shading, edges and sensor-like noise: compresses and decodes like a camera picture.
PixelBuffer PhotoLike() {
  PixelBuffer image = PixelBuffer::Uninitialized(SourceWidth, SourceHeight);
  std::uint32_t noise = 12345;
  for (std::uint32_t y = 0; y < SourceHeight; ++y) {
    std::uint8_t* p = image.Row(y);
    for (std::uint32_t x = 0; x < SourceWidth; ++x, p += 4) {
      noise = noise * 1664525u + 1013904223u;
      int grain = static_cast<int>(noise >> 28) - 8;
      double shade = 0.5 + 0.35 * std::sin(x * 0.004) * std::cos(y * 0.003);
      bool edge = ((x / 250) + (y / 190)) % 3 == 0;
      auto channel = [&](double weight) {
        return static_cast<std::uint8_t>(std::clamp(255 * shade * weight + (edge ? 40 : 0) + grain, 0.0, 255.0));
      };
      p[0] = channel(0.7);
      p[1] = channel(0.9);
      p[2] = channel(1.0);
      p[3] = 255;
    }
  }
  return image;
}

const PixelBuffer& Source() {
  static const PixelBuffer source = PhotoLike();
  return source;
}

const std::vector<std::uint8_t>& Encoded(ImageFormat format) {
  auto make = [](ImageFormat f) {
    std::vector<std::uint8_t> bytes = BitmapEncoder::Encode(f, {Source().View()});
    if (const char* folder = std::getenv("LUMIVA_BENCH_SAMPLES"))
      Platform::Storage::AtomicFile::Write(std::filesystem::path(folder) / (f == ImageFormat::Jpeg ? "photo-4000x3000.jpg" : "photo-4000x3000.png"),
                        bytes);
    return bytes;
  };
  static const std::vector<std::uint8_t> jpeg = make(ImageFormat::Jpeg);
  if (format == ImageFormat::Jpeg) return jpeg;
  static const std::vector<std::uint8_t> png = make(ImageFormat::Png);
  return png;
}

void SourceRate(benchmark::State& state) {
  state.counters["MP/s"] = benchmark::Counter(SourceMegapixels, benchmark::Counter::kIsIterationInvariantRate);
}

void Transcode(benchmark::State& state, ImageFormat format, EncoderOptions options) {
  const auto& encoded = Encoded(format);
  for (auto _ : state) {
    BitmapDecoder decoder = BitmapDecoder::Create(std::span(encoded));
    benchmark::DoNotOptimize(BitmapEncoder::Transcode(decoder, {WorkingWidth, WorkingHeight}, std::nullopt, options));
  }
  SourceRate(state);
  state.counters["bytes in"] = static_cast<double>(encoded.size());
}

void Decode(benchmark::State& state, ImageFormat format) {
  const auto& encoded = Encoded(format);
  BitmapDecoder decoder = BitmapDecoder::Create(std::span(encoded));
  for (auto _ : state) benchmark::DoNotOptimize(decoder.GetPixels());
  SourceRate(state);
}

void Resize(benchmark::State& state, InterpolationMode mode) {
  const PixelBuffer& source = Source();
  PixelBuffer target = PixelBuffer::Uninitialized(WorkingWidth, WorkingHeight);
  for (auto _ : state) Resampler::Resize(source.View(), target.View(), mode);
  SourceRate(state);
}

void Encode(benchmark::State& state, ImageFormat format, EncoderOptions options) {
  PixelBuffer working = Resampler::Resize(Source().View(), WorkingWidth, WorkingHeight);
  for (auto _ : state) benchmark::DoNotOptimize(BitmapEncoder::Encode(format, {working.View()}, options));
  state.counters["MP/s"] = benchmark::Counter(WorkingWidth * WorkingHeight / 1e6,
                                              benchmark::Counter::kIsIterationInvariantRate);
}

// A thumbnail a third of the working size: libjpeg decodes at a quarter, the filter does the rest.
void JpegThumbnail(benchmark::State& state) {
  BitmapDecoder decoder = BitmapDecoder::Create(std::span(Encoded(ImageFormat::Jpeg)));
  for (auto _ : state) benchmark::DoNotOptimize(decoder.GetPixels({WorkingWidth / 3, WorkingHeight / 3}));
  SourceRate(state);
}
}  // namespace

// Wall-clock time: the resampler splits rows across threads. The warm-up keeps the first touch of
// fresh memory out of the figures.
void Settings(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);
}

// zlib's default level 6 against level 1, which a cache or a temporary file may prefer.
const EncoderOptions LibraryDefaults;
const EncoderOptions FastPng{.PngCompressionLevel = 1};

BENCHMARK_CAPTURE(Transcode, jpeg_to_working_size, ImageFormat::Jpeg, LibraryDefaults)->Apply(Settings);
BENCHMARK_CAPTURE(Transcode, png_to_working_size, ImageFormat::Png, LibraryDefaults)->Apply(Settings);
BENCHMARK_CAPTURE(Transcode, png_to_working_size_level_1, ImageFormat::Png, FastPng)->Apply(Settings);
BENCHMARK_CAPTURE(Decode, jpeg, ImageFormat::Jpeg)->Apply(Settings);
BENCHMARK_CAPTURE(Decode, png, ImageFormat::Png)->Apply(Settings);
BENCHMARK_CAPTURE(Resize, cubic_to_working_size, InterpolationMode::Cubic)->Apply(Settings);
BENCHMARK_CAPTURE(Resize, linear_to_working_size, InterpolationMode::Linear)->Apply(Settings);
BENCHMARK_CAPTURE(Encode, jpeg_working_size, ImageFormat::Jpeg, LibraryDefaults)->Apply(Settings);
BENCHMARK_CAPTURE(Encode, png_working_size, ImageFormat::Png, LibraryDefaults)->Apply(Settings);
BENCHMARK_CAPTURE(Encode, png_working_size_level_1, ImageFormat::Png, FastPng)->Apply(Settings);
BENCHMARK(JpegThumbnail)->Apply(Settings);
