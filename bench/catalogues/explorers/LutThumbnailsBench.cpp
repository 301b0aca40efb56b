// The filter explorer's thumbnails of 40 filters over a 12-megapixel JPEG, on one core (taskset -c
// N), from the run's start (the photo's icon not yet made) to its end. Goals: the first thumbnail
// within 300 ms, all forty within 1 s, and no step of the user-interface thread over 16 ms.
// Reported: the row's time (all forty), first_ms, the longest step's wall time (mean and largest
// over the runs) and the longest step's own processor time on the user-interface thread, for the
// process's first run (which sets up the engine's table effect) and the largest over later runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/catalogues/explorers/ExplorerBenchProcess.h"
#include "catalogues/explorers/LutEffectExplorerViewModel.h"
#include "foundation/io/VFile.h"
#include "platform/imaging/BitmapEncoder.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/threading/Dispatcher.h"
#include "tools/effect-tables/EffectTables.h"

namespace {

using Clock = std::chrono::steady_clock;
using LumivaPro::Network::EffectSettingsCategory;
using LumivaPro::Network::EffectSettingsItem;
using LumivaPro::ViewModels::ItemsExplorers::LutEffectExplorerViewModel;

std::shared_ptr<Platform::Threading::Dispatcher> LutBenchDispatcher() { return Lumiva::Bench::ExplorerBenchDispatcher(); }

// This thread's own processor time: on one core a step's wall time also holds the decoding
// thread's turns, which the user-interface thread did not spend.
double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A camera-sized JPEG with detail in every channel, written once.
const std::string& TwelveMegapixelJpeg() {
  static const std::string relative = [] {
    LutBenchDispatcher();
    const std::uint32_t w = 4000, h = 3000;
    Platform::Imaging::PixelBuffer pixels(w, h);
    for (std::uint32_t y = 0; y < h; ++y) {
      std::uint8_t* row = pixels.Row(y);
      for (std::uint32_t x = 0; x < w; ++x) {
        row[4 * x] = static_cast<std::uint8_t>((x * 7 + 40) & 0xFF);
        row[4 * x + 1] = static_cast<std::uint8_t>((y * 5 + 20) & 0xFF);
        row[4 * x + 2] = static_cast<std::uint8_t>(((x + y) * 3) & 0xFF);
        row[4 * x + 3] = 255;
      }
    }
    const std::string name = "Photos/lut-bench.jpg";
    const auto path = std::filesystem::path(Lumiva::IO::VFile(name).FileFullPath());
    std::filesystem::create_directories(path.parent_path());
    Platform::Imaging::BitmapFrame frame{};
    frame.Pixels = pixels.View();
    Platform::Imaging::BitmapEncoder::EncodeToFile(path, Platform::Imaging::ImageFormat::Jpeg, frame);
    return name;
  }();
  return relative;
}

// Forty filters in five categories, each with its decoded table, as the manager prepares them.
LutEffectExplorerViewModel::CategoryList FortyFilters() {
  const auto& tables = LumivaTools::Tables();
  std::vector<std::vector<std::uint8_t>> decoded;
  for (const auto& table : tables) {
    const auto pixels = LumivaTools::MakeTable(table.function);
    decoded.emplace_back(pixels.Bytes().begin(), pixels.Bytes().end());
  }
  auto list = std::make_shared<LutEffectExplorerViewModel::CategoryList::element_type>();
  for (int c = 0; c < 5; ++c) {
    auto category = std::make_shared<EffectSettingsCategory>();
    category->effects = std::make_shared<Platform::Runtime::ObservableCollection<std::shared_ptr<EffectSettingsItem>>>();
    for (int e = 0; e < 8; ++e) {
      auto effect = std::make_shared<EffectSettingsItem>();
      effect->effect_name = "filter-" + std::to_string(c * 8 + e);
      effect->DecodedBuffer = decoded[static_cast<std::size_t>(c * 8 + e) % decoded.size()];
      category->effects->Add(std::move(effect));
    }
    list->Add(std::move(category));
  }
  return list;
}

void BM_LutThumbnails_40Filters_12MP(benchmark::State& state) {
  auto dispatcher = LutBenchDispatcher();
  const auto& photo = TwelveMegapixelJpeg();
  auto explorer = std::make_shared<LutEffectExplorerViewModel>();
  explorer->LutEffectCategory(FortyFilters());
  std::optional<Clock::time_point> firstThumbnail;
  int written = 0;
  for (const auto& category : explorer->LutEffectCategory()->Items())
    for (const auto& effect : category->effects->Items())
      effect->PropertyChanged().add([&](auto&, const Platform::Runtime::PropertyChangedEventArgs&) {
        ++written;
        if (!firstThumbnail) firstThumbnail = Clock::now();
      });
  double firstTotal = 0, longestTotal = 0, longestEver = 0, firstRunCpu = 0, longestCpuLater = 0;
  static bool firstRun = true;
  for (auto _ : state) {
    // A new file object, so the photo's icon is made again as for a new layer.
    explorer->SourceFile(std::make_shared<Lumiva::IO::VFile>(photo));
    firstThumbnail.reset();
    written = 0;
    const auto start = Clock::now();
    double cpuStart = ThreadMilliseconds();
    auto run = explorer->UpdateExplorer();
    double longest = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    double longestCpu = ThreadMilliseconds() - cpuStart;
    while (!run.IsCompleted()) {
      const auto stepStart = Clock::now();
      cpuStart = ThreadMilliseconds();
      if (dispatcher->RunOne()) {
        longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - stepStart).count());
        longestCpu = std::max(longestCpu, ThreadMilliseconds() - cpuStart);
      } else {
        dispatcher->WaitForWork(Clock::now() + std::chrono::milliseconds(50));
      }
    }
    const auto end = Clock::now();
    run.Result();
    if (written != 40 || !firstThumbnail) {
      state.SkipWithError("the run did not write every thumbnail");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    firstTotal += std::chrono::duration<double, std::milli>(*firstThumbnail - start).count();
    longestTotal += longest;
    longestEver = std::max(longestEver, longest);
    // The process's first run also pays the engine's one-time set-up of the table effect.
    if (firstRun) firstRunCpu = longestCpu;
    else longestCpuLater = std::max(longestCpuLater, longestCpu);
    firstRun = false;
  }
  const auto runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["first_ms"] = firstTotal / runs;
  state.counters["longest_step_ms"] = longestTotal / runs;
  state.counters["longest_step_max_ms"] = longestEver;
  state.counters["step_cpu_first_run_ms"] = firstRunCpu;
  state.counters["step_cpu_max_later_ms"] = longestCpuLater;
}
BENCHMARK(BM_LutThumbnails_40Filters_12MP)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
