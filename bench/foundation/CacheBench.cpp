// Lookups per second for hits in the memory cache and in the disk cache at 10,000 entries, and
// the time a disk cache of that size takes to load. Each runs on the calling thread alone
// (threads:1; the disk cache continues its reads on the thread pool); rates divide by real time.
//
// Anchor: a plain hash lookup of the same keys, the least a hit could cost. Target: a memory
// cache hit at 10,000 entries at most 200 ns.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/io/DiskCache.h"
#include "foundation/io/RecentlyUsedMemoryCache.h"
#include "platform/storage/MemoryStream.h"
#include "bench/support/BenchFolders.h"

using Lumiva::IO::DiskCache;
using Lumiva::IO::RecentlyUsedMemoryCache;
using Platform::Threading::Task;

namespace {

constexpr int kEntries = 10000;

std::string KeyOf(int i) { return "https://cdn.example.com/pictures/" + std::to_string(i) + ".png"; }

using Folders = Lumiva::Bench::BenchFolders;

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

// A hit is one hash lookup: gone entries are dropped when a lookup meets them or when an
// insertion finds the table grown by half. The smaller size is what a screen of pictures holds.
struct Filled {
  std::shared_ptr<RecentlyUsedMemoryCache<std::string, Picture>> cache =
      std::make_shared<RecentlyUsedMemoryCache<std::string, Picture>>();
  std::vector<std::shared_ptr<Picture>> alive;
  std::vector<std::string> keys;

  explicit Filled(std::int64_t entries) {
    for (std::int64_t i = 0; i < entries; ++i) {
      alive.push_back(std::make_shared<Picture>(Picture{static_cast<int>(i)}));
      keys.push_back(KeyOf(static_cast<int>(i)));
      cache->SetObject(keys.back(), alive.back());
    }
  }
};

void MemoryCacheHit(benchmark::State& state) {
  Filled filled(state.range(0));
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(filled.cache->GetObject(filled.keys[next]));
    next = (next + 7919) % filled.keys.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(MemoryCacheHit)->Arg(100)->Arg(kEntries)->Threads(1)->UseRealTime();

// The same hit through the read-through chain's interface, which wraps it in a finished task.
void MemoryCacheHitAsync(benchmark::State& state) {
  Filled filled(state.range(0));
  std::size_t next = 0;
  for (auto _ : state) {
    auto found = filled.cache->GetObjectAsync(filled.keys[next], {});
    benchmark::DoNotOptimize(found.Result());
    next = (next + 7919) % filled.keys.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(MemoryCacheHitAsync)->Arg(kEntries)->Threads(1)->UseRealTime();

// Anchor: the same keys in a plain table of weak pointers, locked and looked up.
void HashLookupAnchor(benchmark::State& state) {
  Filled filled(state.range(0));
  std::unordered_map<std::string, std::weak_ptr<Picture>> table;
  for (std::size_t i = 0; i < filled.keys.size(); ++i) table.emplace(filled.keys[i], filled.alive[i]);
  std::size_t next = 0;
  for (auto _ : state) {
    auto found = table.find(filled.keys[next]);
    benchmark::DoNotOptimize(found->second.lock());
    next = (next + 7919) % filled.keys.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(HashLookupAnchor)->Arg(kEntries)->Threads(1)->UseRealTime();

// A hit hands back a file object; reading its content is part of what a caller waits for.
void DiskCacheHitAndRead(benchmark::State& state) {
  FillDiskCache();
  auto cache = std::make_shared<DiskCache>(kDirectory, kEntries);
  cache->Init().Wait();
  std::vector<std::string> keys;
  for (int i = 0; i < kEntries; ++i) keys.push_back(KeyOf(i));
  std::size_t next = 0;
  for (auto _ : state) {
    auto found = cache->GetObjectAsync(keys[next], {});
    found.Wait();
    if (!found.Result()) {
      state.SkipWithError("a stored key was missed");
      break;
    }
    std::ifstream content(found.Result()->FileFullPath(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(content)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
      state.SkipWithError("a stored file was empty");
      break;
    }
    benchmark::DoNotOptimize(bytes);
    next = (next + 7919) % keys.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DiskCacheHitAndRead)->Threads(1)->UseRealTime();

void DiskCacheLoad(benchmark::State& state) {
  FillDiskCache();
  for (auto _ : state) {
    auto cache = std::make_shared<DiskCache>(kDirectory, static_cast<std::int32_t>(state.range(0)));
    cache->Init().Wait();
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
// At the limit nothing is trimmed; below it every entry's access time is read and sorted.
BENCHMARK(DiskCacheLoad)->Arg(kEntries)->Arg(kEntries - 100)->Unit(benchmark::kMillisecond)->Threads(1)->UseRealTime();

}  // namespace
