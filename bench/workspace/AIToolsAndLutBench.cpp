// The client-side work of the AI tools and the LUT effect manager's preparation.
// - The canvas effect's header read and resize of a 12-megapixel JPEG to 1024 on the larger side,
//   and the style transfer's copy-and-shrink of the same photo to about 1,048,576 pixels. Run
//   pinned to one core (taskset -c N). Goal: each under 300 ms.
// - The manager's preparation of 40 packaged tables, with the peak memory it adds. Run on four
//   cores (taskset -c N-N+3). Goal: under 1 s; one table's MakePng and decode under 25 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchFolders.h"
#include "editor/workspace/LutEffectManager.h"
#include "foundation/io/VFile.h"
#include "platform/imaging/BitmapEncoder.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/threading/Clock.h"
#include "platform/threading/Dispatcher.h"
#include "shell/services/ImageService.h"
#include "tools/effect-tables/EffectTables.h"

using LumivaPro::Editor::LutEffectManager;

namespace {

// Finds the line that begins with the key and a colon, so a longer key with the same start does
// not match. std::stoll skips the blanks after the colon and stops at the unit: "VmRSS:   20480
// kB" gives 20480. A key that is absent, or a status file that cannot be opened, gives 0.
std::int64_t AiBenchStatusKb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::stoll(line.substr(key.size() + 1));
  }
  return 0;
}

// The folders, a dispatcher on this thread to await with, a 12-megapixel JPEG in the cache folder
// and a package of 40 table effects.
struct AiBenchWorld {
  // Declared first, so these folders are destroyed after the dispatcher and the photo.
  Lumiva::Bench::BenchFolders folders;
  std::shared_ptr<Platform::Threading::Dispatcher> dispatcher;
  std::shared_ptr<Lumiva::IO::VFile> photo;
  std::vector<std::uint8_t> table;

  AiBenchWorld() {
    dispatcher = Platform::Threading::Dispatcher::CreateForCurrentThread(Platform::Threading::Clock::Current());
    Platform::Threading::Dispatcher::SetMain(dispatcher);

    using namespace Platform::Imaging;
    PixelBuffer pixels(4000, 3000);
    for (std::uint32_t y = 0; y < pixels.Height(); ++y) {
      // Rows are stepped by Stride(), not by 4 * Width(), so the fill stays right if rows carry
      // padding.
      std::uint8_t* row = pixels.Data() + y * pixels.Stride();
      for (std::uint32_t x = 0; x < pixels.Width(); ++x) {
        // The cast and mask keep the low eight bits, so values wrap and the picture varies from
        // pixel to pixel. At x = 100, y = 10 the first three bytes are 730 & 255 = 218, 100 ^ 10 =
        // 110 and 50.
        row[4 * x + 0] = static_cast<std::uint8_t>((x * 7 + y * 3) & 0xFF);
        row[4 * x + 1] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
        row[4 * x + 2] = static_cast<std::uint8_t>((y * 5) & 0xFF);
        row[4 * x + 3] = 255;
      }
    }
    const auto cache = folders.Root() / "cache" / "Cache";
    std::filesystem::create_directories(cache);
    BitmapEncoder::EncodeToFile(cache / "photo12mp.jpg", ImageFormat::Jpeg,
                                BitmapFrame{pixels.View(), BitmapPixelFormat::Bgra8, BitmapAlphaMode::Ignore});
    // This short path must lead to the file just encoded under cache/Cache, so the two names have
    // to change together.
    photo = std::make_shared<Lumiva::IO::VFile>("Cache/photo12mp.jpg", "");

    // One encoded table serves twice: its bytes fill all forty package files, and
    // BM_LutTableMakePngAndDecode decodes them straight from memory. Index 5 needs at least six
    // entries in Tables().
    table = LumivaTools::EncodeTable(LumivaTools::MakeTable(LumivaTools::Tables()[5].function));
    const auto package = folders.Root() / "package";
    std::filesystem::create_directories(package / "Assets/Luts");
    std::filesystem::create_directories(package / "Assets/jsons/Categories");
    std::string effects;
    for (int i = 0; i < 40; ++i) {
      const std::string name = "t" + std::to_string(i) + ".png";
      std::ofstream(package / "Assets/Luts" / name, std::ios::binary)
          .write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
      // The comma goes before an entry unless it is the first, which keeps the array valid JSON.
      // Entry e1 points at t1.png, the file written just above.
      effects += std::string(i ? "," : "") + R"({"effect_name":"e)" + std::to_string(i) +
                 R"(","textures":[{"resource_url":"ms-appx:///Assets/Luts/)" + name + R"("}]})";
    }
    // The temporary stream is closed at the end of this statement, so the JSON is complete on disk
    // before a manager can read it.
    std::ofstream(package / "Assets/jsons/Categories/Effect.json") << R"({"category_id":"b","effects":[)" << effects
                                                                     << "]}";
    ::setenv("LUMIVA_PACKAGE_DIR", package.c_str(), 1);
  }

  // Runs the dispatcher on the calling thread until the task ends, so continuations queued to this
  // thread can run; a plain blocking wait would hold them up. If Result() returns a reference,
  // decltype(auto) passes it on, so callers store the value with auto before a temporary task is
  // gone.
  template <class T>
  decltype(auto) Await(const Platform::Threading::Task<T>& task) {
    dispatcher->RunUntil(task);
    return task.Result();
  }
};

// Built on the first call and then shared. The benchmarks call it ahead of their loops, so the
// encoding and file writing stay out of the timings. Its dispatcher belongs to the thread that
// makes that first call.
AiBenchWorld& World() {
  static AiBenchWorld world;
  return world;
}

void BM_CanvasEffectHeaderAndResize_12MP(benchmark::State& state) {
  auto& world = World();
  for (auto _ : state) {
    const auto size = world.Await(world.photo->GetSize());
    const float larger = static_cast<float>(std::max(size.Width, size.Height));
    const float scale = 1024.0F / larger;
    const auto width = static_cast<float>(size.Width), height = static_cast<float>(size.Height);
    Platform::UI::Size target{1024, 1024};
    // The larger side stays 1024 and the other is scaled, then truncated. For 4000 × 3000 the
    // scale is 0.256 and the target 1024 × 768; a square picture takes this first branch.
    if (height >= width) target.Width = static_cast<int>(scale * width);
    else target.Height = static_cast<int>(scale * height);
    auto resized = world.Await(Lumiva::Services::ImageService::ResizeImage(world.photo, target));
    state.PauseTiming();
    world.Await(resized->DeleteFileAsync());
    state.ResumeTiming();
  }
}
// Wall-clock time is reported because awaited work may run on other threads, whose CPU time the
// default main-thread figure would miss.
BENCHMARK(BM_CanvasEffectHeaderAndResize_12MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StyleTransferCopyAndShrink_12MP(benchmark::State& state) {
  auto& world = World();
  for (auto _ : state) {
    // The shrink is handed this copy and not the shared photo, which later passes and the header
    // benchmark still need at full size.
    auto copy = world.Await(world.photo->CopyFileAsync("Cache/style-copy.jpg"));
    world.Await(Lumiva::Services::ImageService::ResizeImageIfLarge(copy, false));
    state.PauseTiming();
    world.Await(copy->DeleteFileAsync());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StyleTransferCopyAndShrink_12MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LutManagerPrepare_40Tables(benchmark::State& state) {
  auto& world = World();
  std::int64_t peakKb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const auto before = AiBenchStatusKb("VmRSS");
    // Writing 5 here makes Linux reset the peak VmHWM to the current resident size. Without it the
    // peak could still be that of earlier work, such as encoding the photo.
    std::ofstream("/proc/self/clear_refs") << "5";
    state.ResumeTiming();
    auto manager = LutEffectManager::Create();
    manager->Start();
    auto list = world.Await(manager->GetData());
    state.PauseTiming();
    // Keeps the largest growth over the passes. With 100,000 kB before and a peak of 151,200 kB,
    // the counter shows 51,200 / 1024 = 50 MiB.
    peakKb = std::max(peakKb, AiBenchStatusKb("VmHWM") - before);
    // The null test comes first, so a missing list is not dereferenced. Index 39 is the last of
    // the forty effects, and its buffer must hold 64 * 4096 * 4 = 1,048,576 bytes.
    if (!list || (*(*list)[0]->effects)[39]->DecodedBuffer.size() != 64u * 4096 * 4) state.SkipWithError("not prepared");
    state.ResumeTiming();
  }
  state.counters["peak_added_MiB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_LutManagerPrepare_40Tables)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LutTableMakePngAndDecode(benchmark::State& state) {
  auto& world = World();
  for (auto _ : state) {
    auto pixels = world.Await(LutEffectManager::DecodeBuffer(world.table));
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_LutTableMakePngAndDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
