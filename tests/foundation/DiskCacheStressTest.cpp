/*
 * Puts one disk cache, and a node that reads through it, under load from eight workers, then
 * compares the running table with what a second cache loads from the same folder. The workers
 * share a small set of keys, so writes, reads and deletes of one key collide. Misses in the node
 * go on to a source that counts its fetches per key. The workers must have finished before the
 * comparison, which needs a folder at rest.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "foundation/io/DiskCache.h"
#include "foundation/io/Node.h"
#include "platform/security/Guid.h"
#include "platform/storage/ApplicationData.h"
#include "platform/storage/MemoryStream.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/FileText.h"

using namespace Lumiva::IO;
using Platform::Threading::CancellationToken;
using Platform::Threading::Task;
namespace fs = std::filesystem;

namespace {

constexpr int kWorkers = 8;
constexpr int kOperationsEach = 48;
constexpr int kKeys = 10;
constexpr int kNodeKeys = 4;

// A file in the temporary-files folder, written from whatever thread asks.
std::shared_ptr<VFile> NewTempFile(const std::string& text) {
  // A GUID in the name keeps workers from writing over each other's files. The VFile gets its path
  // relative to the temporary folder, with a backslash.
  const std::string name = "stress" + Platform::Security::Guid::NewGuid().ToString();
  Lumiva::Testing::WriteText(Platform::Storage::ApplicationData::TemporaryFolderPath() / "Temp" / name, text);
  return std::make_shared<VFile>("Temp\\" + name);
}

// The far end of the node chain: each fetch makes a new file on the pool.
class Origin : public Platform::Runtime::Object, public IKeyReadable<std::string, std::shared_ptr<VFile>> {
 public:
  Task<std::shared_ptr<VFile>> GetObjectAsync(const std::optional<std::string>& key, CancellationToken) override {
    {
      std::lock_guard lock(mutex_);
      ++fetches_[*key];
    }
    // The text is built before Run, because key is a reference that may be gone by the time the
    // lambda runs.
    return Task<>::Run([text = "fetched " + *key] { return NewTempFile(text); });
  }
  std::map<std::string, int> Fetches() const {
    std::lock_guard lock(mutex_);
    return fetches_;
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::string, int> fetches_;
};

struct Rig {
  std::shared_ptr<DiskCache> cache;
  std::shared_ptr<Node<std::string, std::shared_ptr<VFile>>> node;
  std::atomic<int> missingNodeValues{0};
};

Task<void> Work(Rig* rig, int worker) {
  auto& cache = rig->cache;
  for (int i = 0; i < kOperationsEach; ++i) {
    // Workers start three keys apart and walk round the same ten, so they meet: worker 1 writes k3
    // at i = 0, and worker 0 deletes k3 at i = 3.
    const std::string key = "k" + std::to_string((worker * 3 + i) % kKeys);
    const std::string text = key + " from " + std::to_string(worker) + "." + std::to_string(i);
    switch (i % 6) {
      case 0: {
        auto stream = std::make_shared<Platform::Storage::MemoryStream>(std::vector<std::uint8_t>(text.begin(), text.end()));
        co_await cache->CopyToCacheAsync(key, stream, {});
        break;
      }
      case 1:
        co_await cache->MoveToCacheAsync(key, NewTempFile(text), {});
        break;
      case 2:
        co_await cache->GetObjectAsync(key, {});
        cache->GetOperationInfo(key);
        break;
      case 3:
        if (worker == 0 && i == kOperationsEach / 2)
          co_await cache->ReloadAsync();
        else
          co_await cache->DeleteAsync(key);
        break;
      case 4: {
        co_await cache->AllKeysAsync();
        cache->GetMetaFilesAsync();
        const std::string renamed = "u" + std::to_string(worker);
        // Renames this worker's own entry along a chain: at i = 10 worker 0 turns u0.4 into u0.10.
        // At i = 4 the old key u0.-2 does not exist, so the new file is copied in under u0.4.
        co_await cache->UpdateMetaFile(renamed + "." + std::to_string(i - 6), renamed + "." + std::to_string(i),
                                       NewTempFile(text));
        break;
      }
      default: {
        // The workers ask for the same keys, n1 at i = 5 and n3 at i = 11. No step deletes an n
        // key.
        auto value = co_await rig->node->GetObjectAsync("n" + std::to_string(i % kNodeKeys), {});
        if (!value) ++rig->missingNodeValues;
      }
    }
  }
}

class DiskCacheStressTest : public Lumiva::Testing::DispatcherTest {
 protected:
  Lumiva::Testing::AppFolders folders;
};

}  // namespace

TEST_F(DiskCacheStressTest, OperationsFromManyThreadsLeaveTheTableAndTheFolderInAgreement) {
  Rig rig;
  // The limit is far above the number of keys used, so no entry is dropped to make room and a
  // missing key is a real loss.
  rig.cache = std::make_shared<DiskCache>("Cache\\Stress", 1000);
  rig.node = std::make_shared<Node<std::string, std::shared_ptr<VFile>>>(rig.cache);
  auto origin = std::make_shared<Origin>();
  rig.node->SecondaryReadSource(origin);
  Await(rig.cache->Init());

  std::vector<Task<void>> workers;
  // The lambda calls Work rather than being a coroutine itself, so the arguments are copied into
  // Work's own frame and do not depend on the lambda. The rig lives on this stack, which the wait
  // below keeps in place.
  for (int worker = 0; worker < kWorkers; ++worker)
    workers.push_back(Task<>::Run([&rig, worker] { return Work(&rig, worker); }));
  Await(Task<>::WhenAll(workers));

  EXPECT_EQ(rig.missingNodeValues, 0);
  // A count of 2 would mean that simultaneous misses were not joined, or that a fetched file did
  // not stay in the cache.
  for (const auto& [key, count] : origin->Fetches()) EXPECT_EQ(count, 1) << key;

  // What a restarted cache reads from the folder is what the running one holds.
  auto restarted = std::make_shared<DiskCache>("Cache\\Stress", 1000);
  Await(restarted->Init());
  auto keys = Await(rig.cache->AllKeysAsync());
  auto reloadedKeys = Await(restarted->AllKeysAsync());
  EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()),
            std::set<std::string>(reloadedKeys.begin(), reloadedKeys.end()));
  for (const auto& key : keys) {
    auto running = Await(rig.cache->GetObjectAsync(key, {}));
    auto reloaded = Await(restarted->GetObjectAsync(key, {}));
    ASSERT_NE(running, nullptr) << key;
    ASSERT_NE(reloaded, nullptr) << key;
    // Equal paths show that both tables point to the same content file, which equal keys alone
    // would not.
    EXPECT_EQ(running->FilePath(), reloaded->FilePath()) << key;
    EXPECT_TRUE(fs::exists(reloaded->FileFullPath())) << key;
  }
}
