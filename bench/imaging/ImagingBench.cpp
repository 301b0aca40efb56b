// Decoding, scaling to the working size and re-encoding a 12-megapixel photo, the work a picture
// does on its way into the editor, and saving a 12-megapixel photo as PNG. Figures are megapixels
// per second of wall-clock time. Every benchmark sets the imaging thread count and names it
// ("threads:N"); decoders are single-threaded whatever it says. Each row also runs twice over
// memory: with every large block taken from fresh pages ("fresh_memory:1", the first touch of a
// buffer the kernel has to fault in and clear) and with freed blocks reused ("fresh_memory:0",
// the steady state after a warm-up), so that neither hides in the other.
//
// Anchors in the same run: raw libjpeg-turbo decoding the same JPEG to BGRA into a buffer it
// allocates each time, as the decoder does (same work); raw libpng at its default settings saving
// the same pixels in the same colour type (target: our save at most 1 s on one thread, 350 ms on
// four, the file at most 10 % larger, "size vs libpng" beside the time). The photo saved is made
// up unless LUMIVA_BENCH_PHOTO names a camera's picture, on which the size goal holds.
//
// Set LUMIVA_BENCH_SAMPLES to a folder to have the generated JPEG and PNG written there, so
// other tools can be measured on the same files.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>

#include "platform/storage/AtomicFile.h"
#include "platform/imaging/BitmapDecoder.h"
#include "platform/imaging/BitmapEncoder.h"
#include "platform/imaging/ImagingThreads.h"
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
PixelBuffer PhotoLike(std::uint32_t width = SourceWidth, std::uint32_t height = SourceHeight) {
  PixelBuffer image = PixelBuffer::Uninitialized(width, height);
  std::uint32_t noise = 12345;
  for (std::uint32_t y = 0; y < height; ++y) {
    std::uint8_t* p = image.Row(y);
    for (std::uint32_t x = 0; x < width; ++x, p += 4) {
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

// The arguments of every benchmark here: the imaging thread count, and whether large blocks come
// from fresh pages (glibc maps them anew each time) or are reused (kept in the heap once freed).
void SetThreads(benchmark::State& state) {
  ImagingThreads::Count(static_cast<unsigned>(state.range(0)));
  const bool fresh = state.range(1) != 0;
  mallopt(M_MMAP_THRESHOLD, fresh ? 64 * 1024 : 1 << 30);
  mallopt(M_TRIM_THRESHOLD, fresh ? 128 * 1024 : 1 << 30);
}

void Transcode(benchmark::State& state, ImageFormat format, EncoderOptions options) {
  SetThreads(state);
  const auto& encoded = Encoded(format);
  for (auto _ : state) {
    BitmapDecoder decoder = BitmapDecoder::Create(std::span(encoded));
    benchmark::DoNotOptimize(BitmapEncoder::Transcode(decoder, {WorkingWidth, WorkingHeight}, std::nullopt, options));
  }
  SourceRate(state);
  state.counters["bytes in"] = static_cast<double>(encoded.size());
}

// Each decode hands back a new pixel buffer: fresh pages or reused ones, as the row says.
void Decode(benchmark::State& state, ImageFormat format) {
  SetThreads(state);
  const auto& encoded = Encoded(format);
  BitmapDecoder decoder = BitmapDecoder::Create(std::span(encoded));
  for (auto _ : state) benchmark::DoNotOptimize(decoder.GetPixels());
  SourceRate(state);
}

// Anchor: libjpeg-turbo straight to BGRA, with no colour profile to apply (the file has none).
void RawLibjpegTurboDecode(benchmark::State& state) {
  SetThreads(state);
  const auto& encoded = Encoded(ImageFormat::Jpeg);
  const std::size_t size = std::size_t{SourceWidth} * SourceHeight * 4;
  for (auto _ : state) {
    std::unique_ptr<std::uint8_t[]> pixels(new std::uint8_t[size]);
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, encoded.data(), static_cast<unsigned long>(encoded.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
      JSAMPROW rows[16];
      const JDIMENSION count = std::min<JDIMENSION>(16, info.output_height - info.output_scanline);
      for (JDIMENSION i = 0; i < count; ++i) rows[i] = pixels.get() + std::size_t{info.output_scanline + i} * SourceWidth * 4;
      jpeg_read_scanlines(&info, rows, count);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    benchmark::DoNotOptimize(pixels.get());
  }
  SourceRate(state);
}

void Resize(benchmark::State& state, InterpolationMode mode) {
  SetThreads(state);
  const PixelBuffer& source = Source();
  PixelBuffer target = PixelBuffer::Uninitialized(WorkingWidth, WorkingHeight);
  for (auto _ : state) Resampler::Resize(source.View(), target.View(), mode);
  SourceRate(state);
}

void Encode(benchmark::State& state, ImageFormat format, EncoderOptions options) {
  SetThreads(state);
  PixelBuffer working = Resampler::Resize(Source().View(), WorkingWidth, WorkingHeight);
  for (auto _ : state) benchmark::DoNotOptimize(BitmapEncoder::Encode(format, {working.View()}, options));
  state.counters["MP/s"] = benchmark::Counter(WorkingWidth * WorkingHeight / 1e6,
                                              benchmark::Counter::kIsIterationInvariantRate);
}

// A thumbnail a third of the working size: libjpeg decodes at the smallest eighth that covers it,
// the filter does the rest. The rate counts the pixels libjpeg actually decoded.
void JpegThumbnail(benchmark::State& state) {
  SetThreads(state);
  const std::uint32_t width = WorkingWidth / 3, height = WorkingHeight / 3;
  BitmapDecoder decoder = BitmapDecoder::Create(std::span(Encoded(ImageFormat::Jpeg)));
  for (auto _ : state) benchmark::DoNotOptimize(decoder.GetPixels({width, height}));
  auto side = [](std::uint32_t length, std::uint64_t eighths) { return (length * eighths + 7) / 8; };
  std::uint64_t eighths = 1;
  while (eighths < 8 && (side(SourceWidth, eighths) < width || side(SourceHeight, eighths) < height)) eighths *= 2;
  const double decoded = static_cast<double>(side(SourceWidth, eighths) * side(SourceHeight, eighths));
  state.counters["decoded MP/s"] = benchmark::Counter(decoded / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// ---- Saving a photo as PNG ----
constexpr std::uint32_t SaveWidth = 4000;
constexpr std::uint32_t SaveHeight = 3000;

// The photo-like picture, or the photo LUMIVA_BENCH_PHOTO names (a JPEG or PNG file): made-up
// grain compresses unlike a camera's pictures, so the size goals are checked on real ones.
const PixelBuffer& SavedPhoto() {
  static const PixelBuffer photo = [] {
    if (const char* path = std::getenv("LUMIVA_BENCH_PHOTO")) return BitmapDecoder::CreateFromFile(path).GetPixels();
    return PhotoLike(SaveWidth, SaveHeight);
  }();
  return photo;
}

// The anchor: libpng at every default (adaptive filters, zlib level 6) writing the colour type our
// encoder writes for an opaque photo: RGB rows.
std::vector<std::uint8_t> LibpngDefaultSave(const PixelBuffer& photo, std::vector<std::uint8_t>& row) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, std::size_t length) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + length);
      },
      nullptr);
  png_set_IHDR(png, info, photo.Width(), photo.Height(), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (std::uint32_t y = 0; y < photo.Height(); ++y) {
    const std::uint8_t* p = photo.Row(y);
    for (std::uint32_t x = 0; x < photo.Width(); ++x) {
      row[3 * x] = p[4 * x + 2];
      row[3 * x + 1] = p[4 * x + 1];
      row[3 * x + 2] = p[4 * x];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::size_t LibpngDefaultSize() {
  static const std::size_t size = [] {
    std::vector<std::uint8_t> row(std::size_t{SavedPhoto().Width()} * 3);
    return LibpngDefaultSave(SavedPhoto(), row).size();
  }();
  return size;
}

void SaveRate(benchmark::State& state, std::size_t bytes, double targetMs) {
  const double megapixels = static_cast<double>(SavedPhoto().Width()) * SavedPhoto().Height() / 1e6;
  state.counters["MP/s"] = benchmark::Counter(megapixels, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["size vs libpng"] = static_cast<double>(bytes) / static_cast<double>(LibpngDefaultSize());
  if (targetMs > 0) state.counters["target ms"] = targetMs;
}

void PngSave(benchmark::State& state) {
  SetThreads(state);
  const PixelBuffer& photo = SavedPhoto();
  std::size_t bytes = 0;
  for (auto _ : state) bytes = BitmapEncoder::Encode(ImageFormat::Png, {photo.View()}).size();
  SaveRate(state, bytes, state.range(0) == 1 ? 1000 : state.range(0) == 4 ? 350 : 0);
}

void RawLibpngDefaultSave(benchmark::State& state) {
  SetThreads(state);
  std::vector<std::uint8_t> row(std::size_t{SavedPhoto().Width()} * 3);
  std::size_t bytes = 0;
  for (auto _ : state) bytes = LibpngDefaultSave(SavedPhoto(), row).size();
  SaveRate(state, bytes, 0);
}
}  // namespace

// Wall-clock time: the resampler and the PNG encoder split rows across threads. The warm-up keeps
// the first build of the test pictures out of the figures.
void Settings(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);
}
void OneThread(benchmark::internal::Benchmark* b) {
  b->ArgsProduct({{1}, {1, 0}})->ArgNames({"threads", "fresh_memory"})->Apply(Settings);
}
void OneAndFourThreads(benchmark::internal::Benchmark* b) {
  b->ArgsProduct({{1, 4}, {1, 0}})->ArgNames({"threads", "fresh_memory"})->Apply(Settings);
}
// The libpng anchor takes seconds and allocates little: steady state only.
void OneThreadSteady(benchmark::internal::Benchmark* b) {
  b->Args({1, 0})->ArgNames({"threads", "fresh_memory"})->Apply(Settings);
}

// The default PNG level against level 1, which a cache or a temporary file may prefer.
const EncoderOptions Defaults;
const EncoderOptions FastPng{.PngCompressionLevel = 1};

BENCHMARK_CAPTURE(Transcode, jpeg_to_working_size, ImageFormat::Jpeg, Defaults)->Apply(OneAndFourThreads);
BENCHMARK_CAPTURE(Transcode, png_to_working_size, ImageFormat::Png, Defaults)->Apply(OneAndFourThreads);
BENCHMARK_CAPTURE(Transcode, png_to_working_size_level_1, ImageFormat::Png, FastPng)->Apply(OneAndFourThreads);
BENCHMARK_CAPTURE(Decode, jpeg, ImageFormat::Jpeg)->Apply(OneThread);
BENCHMARK(RawLibjpegTurboDecode)->Apply(OneThread);
BENCHMARK_CAPTURE(Decode, png, ImageFormat::Png)->Apply(OneThread);
BENCHMARK_CAPTURE(Resize, cubic_to_working_size, InterpolationMode::Cubic)->Apply(OneAndFourThreads);
BENCHMARK_CAPTURE(Resize, linear_to_working_size, InterpolationMode::Linear)->Apply(OneAndFourThreads);
BENCHMARK_CAPTURE(Encode, jpeg_working_size, ImageFormat::Jpeg, Defaults)->Apply(OneThread);
BENCHMARK_CAPTURE(Encode, png_working_size, ImageFormat::Png, Defaults)->Apply(OneAndFourThreads);
BENCHMARK_CAPTURE(Encode, png_working_size_level_1, ImageFormat::Png, FastPng)->Apply(OneAndFourThreads);
BENCHMARK(JpegThumbnail)->Apply(OneThread);
BENCHMARK(PngSave)->Apply(OneAndFourThreads);
BENCHMARK(RawLibpngDefaultSave)->Apply(OneThreadSteady);
