/*
 * Checks a holder that keeps its object strongly or weakly, and a string-keyed memory cache that
 * by default lets go of values nobody else holds. The tests play the outside owner: they store a
 * shared pointer, reset their own copy and see whether the cache still finds the value. Each test
 * starts with a new cache from the fixture, and the clock is moved by hand, so access times can be
 * compared exactly. Listing the keys also sweeps gone entries out of the table, so the order of
 * calls matters where a test looks at the raw table.
 */
#include "foundation/io/RecentlyUsedMemoryCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "foundation/collection/Reference.h"
#include "platform/runtime/Exceptions.h"
#include "tests/support/DispatcherTest.h"

using namespace Lumiva::IO;
using Lumiva::Collection::Reference;
using Platform::Threading::CancellationToken;

namespace {

struct Picture {
  std::string name;
};

// Exposes the items, to read their access times.
class Cache : public RecentlyUsedMemoryCache<std::string, Picture> {
 public:
  using RecentlyUsedMemoryCache::ItemTable;
};

class MemoryCacheTest : public Lumiva::Testing::DispatcherTest {
 protected:
  std::shared_ptr<Cache> cache = std::make_shared<Cache>();

  // Sorted so that the tests do not depend on the order in which the cache lists its keys.
  std::vector<std::string> SortedKeys() {
    auto keys = cache->AllKeys();
    std::sort(keys.begin(), keys.end());
    return keys;
  }
  // Goes straight to the table, because a GetObject here would itself record an access. An absent
  // key makes at() throw.
  std::chrono::system_clock::time_point LastAccess(const std::string& key) {
    return cache->ItemTable().at(key)->LastAccessTime;  // the test thread is the only caller
  }
};

}  // namespace

TEST(ReferenceTest, StrongHoldersKeepTheirObjectAndWeakOnesLetItGo) {
  auto picture = std::make_shared<Picture>();
  std::weak_ptr<Picture> watch = picture;

  Reference<Picture> strong(picture);
  EXPECT_TRUE(strong.Strong());
  // From here on the holder is the sole owner, so the object lives or dies with its strong flag.
  picture.reset();
  EXPECT_TRUE(strong.IsAlive());
  EXPECT_NE(strong.Object(), nullptr);

  // Turning weak gives up the last owning pointer, so the picture is destroyed within this call.
  strong.Strong(false);
  EXPECT_TRUE(watch.expired());
  EXPECT_FALSE(strong.IsAlive());
  strong.Strong(true);  // too late: nothing is left to keep
  EXPECT_FALSE(strong.IsAlive());
  EXPECT_EQ(strong.Object(), nullptr);

  auto kept = std::make_shared<Picture>();
  auto weak = Reference<Picture>::FromObject(kept);
  EXPECT_FALSE(weak->Strong());
  EXPECT_EQ(Reference<Picture>::ToObject(weak), kept);
  EXPECT_EQ(Reference<Picture>::ToObject(nullptr), nullptr);
  // Unlike above, the switch comes while the object still lives, so the holder survives the loss
  // of the outside owner.
  weak->Strong(true);
  kept.reset();
  EXPECT_TRUE(weak->IsAlive());

  Reference<Picture> empty;
  EXPECT_TRUE(empty.Strong());
  EXPECT_FALSE(empty.IsAlive());
}

TEST_F(MemoryCacheTest, AValueStaysExactlyAsLongAsSomethingElseHoldsIt) {
  auto first = std::make_shared<Picture>(Picture{"first"});
  auto second = std::make_shared<Picture>(Picture{"second"});
  cache->SetObject("a", first);
  cache->SetObject("b", second);
  EXPECT_EQ(cache->GetObject("a"), first);
  EXPECT_EQ(SortedKeys(), (std::vector<std::string>{"a", "b"}));

  // With the default limit of 0 the cache owns nothing, so this reset ends the value.
  first.reset();
  EXPECT_EQ(cache->GetObject("a"), nullptr);
  EXPECT_EQ(SortedKeys(), std::vector<std::string>{"b"});
  EXPECT_EQ(Await(cache->AllKeysAsync()), std::vector<std::string>{"b"});

  auto replacement = std::make_shared<Picture>(Picture{"replacement"});
  // The old value is still held by `second`, so getting the new one back shows a real replacement.
  cache->SetObject("b", replacement);
  EXPECT_EQ(Await(cache->GetObjectAsync("b", {})), replacement);

  Await(cache->SetObjectAsync("c", nullptr, {}));  // a stored null is an entry the next call drops
  EXPECT_EQ(SortedKeys(), std::vector<std::string>{"b"});
}

TEST_F(MemoryCacheTest, ANullKeyStoresNothingAndFailsAReadWithAnArgumentError) {
  auto picture = std::make_shared<Picture>();
  cache->SetObject(std::nullopt, picture);
  EXPECT_TRUE(cache->AllKeys().empty());
  EXPECT_THROW(cache->GetObject(std::nullopt), Platform::Runtime::ArgumentNullException);
  // The asynchronous read does not throw at the call; the error travels in the task.
  auto read = cache->GetObjectAsync(std::nullopt, CancellationToken());
  EXPECT_TRUE(read.IsFaulted());
  EXPECT_THROW(read.Result(), Platform::Runtime::ArgumentNullException);
}

TEST_F(MemoryCacheTest, OnlyAHitRecordsTheAccessTime) {
  auto picture = std::make_shared<Picture>();
  cache->SetObject("a", picture);
  const auto never = std::chrono::system_clock::time_point::min();
  EXPECT_EQ(LastAccess("a"), never);

  EXPECT_EQ(cache->GetObject("missing"), nullptr);
  EXPECT_EQ(LastAccess("a"), never);

  clock->Advance(std::chrono::milliseconds(1500));
  cache->GetObject("a");
  EXPECT_EQ(LastAccess("a"), clock->UtcNow());

  cache->SetObject("a", picture);  // storing again keeps the item and its time
  EXPECT_EQ(LastAccess("a"), clock->UtcNow());
}

TEST_F(MemoryCacheTest, APositiveStrongLimitKeepsTheMostRecentlyReadValuesAlive) {
  EXPECT_EQ(cache->MaxStrongObjectsCount(), 0);
  cache->MaxStrongObjectsCount(2);
  std::vector<std::shared_ptr<Picture>> held;
  for (const char* key : {"old", "middle", "recent"}) {
    held.push_back(std::make_shared<Picture>(Picture{key}));
    cache->SetObject(key, held.back());
    // The reads fall 10, 20 and 30 ms after the start, which gives the three entries an
    // unambiguous order.
    clock->Advance(std::chrono::milliseconds(10));
    cache->GetObject(key);
  }
  // This must come before the values are released: it makes the holders of "middle" and "recent"
  // strong, while "old" dies with `held`.
  cache->Cleanup();  // ranks the entries by their reads
  held.clear();
  EXPECT_EQ(SortedKeys(), (std::vector<std::string>{"middle", "recent"}));

  // Below the limit every holder is strong.
  auto fresh = std::make_shared<Picture>();
  auto other = std::make_shared<Cache>();
  other->MaxStrongObjectsCount(5);
  other->SetObject("x", fresh);
  other->Cleanup();
  fresh.reset();
  EXPECT_NE(other->GetObject("x"), nullptr);
}

TEST_F(MemoryCacheTest, AGoneValueIsNeverSeenAndGoneEntriesDoNotPileUp) {
  std::vector<std::shared_ptr<Picture>> kept;
  for (int i = 0; i < 1000; ++i) {
    auto picture = std::make_shared<Picture>(Picture{std::to_string(i)});
    cache->SetObject("k" + std::to_string(i), picture);
    // Keeps the values for 0, 10, up to 990, which is 100 in the end. The bound below then allows
    // 100 + 50 + 1 = 151 entries, and 17 at the start.
    if (i % 10 == 0) kept.push_back(picture);
    // The table holds the live values and at most half as many again of gone ones.
    ASSERT_LE(cache->ItemTable().size(), std::max<std::size_t>(16, kept.size() + kept.size() / 2) + 1) << i;
  }
  EXPECT_EQ(cache->AllKeys().size(), kept.size());
  EXPECT_EQ(cache->ItemTable().size(), kept.size()) << "listing sweeps";

  // A lookup that meets a gone value misses and drops it; storing the key again starts a fresh
  // entry that has never been read.
  clock->Advance(std::chrono::milliseconds(10));
  EXPECT_EQ(cache->GetObject("k0"), kept[0]);
  kept[0].reset();
  EXPECT_EQ(cache->GetObject("k0"), nullptr);
  EXPECT_EQ(cache->ItemTable().count("k0"), 0u);
  // This is the value of "k10". No lookup comes between its loss and the new store, so the store
  // itself meets the gone entry.
  kept[1].reset();
  auto again = std::make_shared<Picture>(Picture{"again"});
  cache->SetObject("k10", again);
  EXPECT_EQ(LastAccess("k10"), std::chrono::system_clock::time_point::min());
  EXPECT_EQ(cache->GetObject("k10"), again);
}
