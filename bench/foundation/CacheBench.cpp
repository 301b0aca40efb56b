// Lookups per second for hits in the memory cache and in the disk cache at 10,000 entries, and
// the time a disk cache of that size takes to load.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/io/DiskCache.h"
#include "foundation/io/RecentlyUsedMemoryCache.h"
#include "platform/storage/MemoryStream.h"

using Lumiva::IO::DiskCache;
using Lumiva::IO::RecentlyUsedMemoryCache;
using Platform::Threading::Task;

namespace {

constexpr int kEntries = 10000;

std::string KeyOf(int i) { return "https://cdn.example.com/pictures/" + std::to_string(i) + ".png"; }

// The cache's folders live in a fresh folder for the run, removed at exit.
class Folders {
 public:
  Folders() {
    char pattern[] = "/tmp/lumiva-bench-XXXXXX";
    root_ = ::mkdtemp(pattern);
    ::setenv("LUMIVA_CACHE_DIR", (root_ / "cache").c_str(), 1);
    ::setenv("LUMIVA_DATA_DIR", (root_ / "data").c_str(), 1);
  }
  ~Folders() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

 private:
  std::filesystem::path root_;
};

const std::string kDirectory = "Cache\\Bench";

// Fills the disk cache folder once, through the cache itself.
void FillDiskCache() {
  static Folders folders;
  static bool filled = false;
  if (filled) return;
  auto cache = std::make_shared<DiskCache>(kDirectory, kEntries);
  for (int start = 0; start < kEntries; start += 250) {
    std::vector<Task<void>> writes;
    for (int i = start; i < start + 250; ++i) {
      std::string text = "picture " + std::to_string(i);
      auto stream = std::make_shared<Platform::Storage::MemoryStream>(std::vector<std::uint8_t>(text.begin(), text.end()));
      writes.push_back(cache->CopyToCacheAsync(KeyOf(i), stream, {}));
    }
    Task<>::WhenAll(writes).Wait();
  }
  filled = true;
}

struct Picture {
  int id = 0;
};

// Every call first sweeps the whole table for values that have gone, so a hit costs in
// proportion to the number of entries; the smaller size is what a screen of pictures holds.
void MemoryCacheHit(benchmark::State& state) {
  auto cache = std::make_shared<RecentlyUsedMemoryCache<std::string, Picture>>();
  std::vector<std::shared_ptr<Picture>> alive;
  std::vector<std::string> keys;
  for (int i = 0; i < state.range(0); ++i) {
    alive.push_back(std::make_shared<Picture>(Picture{i}));
    keys.push_back(KeyOf(i));
    cache->SetObject(keys.back(), alive.back());
  }
  std::size_t next = 0;
  for (auto _ : state) {
    auto found = cache->GetObjectAsync(keys[next], {});
    benchmark::DoNotOptimize(found.Result());
    next = (next + 7919) % keys.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(MemoryCacheHit)->Arg(100)->Arg(kEntries);

void DiskCacheHit(benchmark::State& state) {
  FillDiskCache();
  auto cache = std::make_shared<DiskCache>(kDirectory, kEntries);
  cache->Init().Wait();
  std::vector<std::string> keys;
  for (int i = 0; i < kEntries; ++i) keys.push_back(KeyOf(i));
  std::size_t next = 0;
  for (auto _ : state) {
    auto found = cache->GetObjectAsync(keys[next], {});
    found.Wait();
    if (!found.Result()) state.SkipWithError("a stored key was missed");
    next = (next + 7919) % keys.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DiskCacheHit);

void DiskCacheLoad(benchmark::State& state) {
  FillDiskCache();
  for (auto _ : state) {
    auto cache = std::make_shared<DiskCache>(kDirectory, static_cast<std::int32_t>(state.range(0)));
    cache->Init().Wait();
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
// At the limit nothing is trimmed; below it every entry's access time is read and sorted.
BENCHMARK(DiskCacheLoad)->Arg(kEntries)->Arg(kEntries - 100)->Unit(benchmark::kMillisecond);

}  // namespace
