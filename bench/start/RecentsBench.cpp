// What a user waits for in the recents: listing a full list of 60 items (an explorer opening),
// adding again an item that is already recent, and adding a new 12-megapixel JPEG, thumbnail
// included. Run on one core (taskset -c 0); the caches continue on the thread pool.
//
// Targets: listing 60 items under 10 ms, a repeated addition under 20 ms, a new 12-megapixel
// JPEG under 400 ms.
//
// The folders lie under TMPDIR (else /tmp), on a real disk. The repeated addition rewrites two
// metafiles; as cache bookkeeping they are replaced without waiting for the disk.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/imaging/BitmapEncoder.h"
#include "platform/imaging/PixelBuffer.h"
#include "start/RecentItemsManager.h"
#include "bench/support/BenchFolders.h"

using Lumiva::AppManager::Recents::RecentItemsManager;
using Lumiva::AppManager::Recents::RecentItemType;
using Lumiva::IO::VFile;

namespace {

namespace fs = std::filesystem;

using Folders = Lumiva::Bench::BenchFolders;

// A photo-like picture: smooth gradients with some texture, so the JPEG has a camera's size.
std::vector<std::uint8_t> Jpeg(std::uint32_t width, std::uint32_t height) {
  Platform::Imaging::PixelBuffer picture(width, height);
  for (std::uint32_t y = 0; y < height; ++y) {
    std::uint8_t* row = picture.Row(y);
    for (std::uint32_t x = 0; x < width; ++x) {
      row[4 * x] = static_cast<std::uint8_t>(y * 255 / height);
      row[4 * x + 1] = static_cast<std::uint8_t>((x * 7 + y * 13) % 251);
      row[4 * x + 2] = static_cast<std::uint8_t>(x * 255 / width);
      row[4 * x + 3] = 255;
    }
  }
  Platform::Imaging::BitmapFrame frame{picture.View(), Platform::Imaging::BitmapPixelFormat::Bgra8,
                                       Platform::Imaging::BitmapAlphaMode::Premultiplied, 96, 96};
  return Platform::Imaging::BitmapEncoder::Encode(Platform::Imaging::ImageFormat::Jpeg, frame);
}

struct Fixture {
  Folders folders;
  std::shared_ptr<RecentItemsManager> manager;
  std::vector<std::uint8_t> large = Jpeg(4000, 3000);
  std::vector<std::uint8_t> small = Jpeg(400, 300);
  int next = 0;

  Fixture() {
    RecentItemsManager::Init().Wait();
    manager = RecentItemsManager::Instance();
    for (int i = 0; i < 60; ++i) Add(small, "listed" + std::to_string(i));
  }

  std::shared_ptr<VFile> Source(const std::vector<std::uint8_t>& bytes, const std::string& identity) {
    const std::string name = "source" + std::to_string(next++) + ".jpg";
    fs::create_directories(folders.Root() / "cache" / "Temp");
    std::ofstream(folders.Root() / "cache" / "Temp" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    auto file = std::make_shared<VFile>("Temp\\" + name);
    file->Type("Photo");
    file->SystemId(identity);
    return file;
  }
  void Add(const std::vector<std::uint8_t>& bytes, const std::string& identity) {
    manager->AddToRecent(Source(bytes, identity)).Wait();
  }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_ListSixtyRecents(benchmark::State& state) {
  auto& fixture = Shared();
  for (auto _ : state) {
    auto items = fixture.manager->GetRecent(RecentItemType::Photo).Result();
    if (items.size() < 60) state.SkipWithError("fewer than 60 items listed");
    benchmark::DoNotOptimize(items);
  }
}
BENCHMARK(BM_ListSixtyRecents)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AddKnownItemAgain(benchmark::State& state) {
  auto& fixture = Shared();
  auto file = fixture.Source(fixture.large, "listed7");
  for (auto _ : state) fixture.manager->AddToRecent(std::make_shared<VFile>(*file)).Wait();
}
BENCHMARK(BM_AddKnownItemAgain)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AddNewTwelveMegapixelJpeg(benchmark::State& state) {
  auto& fixture = Shared();
  for (auto _ : state) {
    state.PauseTiming();
    auto file = fixture.Source(fixture.large, "new" + std::to_string(fixture.next));
    state.ResumeTiming();
    fixture.manager->AddToRecent(file).Wait();
  }
}
BENCHMARK(BM_AddNewTwelveMegapixelJpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

}  // namespace
