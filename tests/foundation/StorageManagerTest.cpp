/*
 * Checks a keyed store that keeps values on disk as JSON and gives a default value for a missing
 * key. Profile is written through a getter that first calls a static hook, so a test can look at
 * the disk cache in the middle of a write. The fixture clears the hook after each test, because it
 * may hold references to locals that are gone by then.
 */
#include "foundation/StorageManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"

using AppModel::StorageManagers::StorageManager;

namespace {

struct Profile {
  std::optional<std::string> Name;
  double Zoom = 1;
  // Called while a value is written, to look at the store at that moment.
  static inline std::function<void()> OnWrite;

  double ZoomForJson() const {
    if (OnWrite) OnWrite();
    return Zoom;
  }
  void ZoomFromJson(double value) { Zoom = value; }

  static const Platform::Json::Members<Profile>& JsonMembers() {
    static const auto members = Platform::Json::Members<Profile>(Platform::Json::Policy::DataMembers)
                                    .Field("Name", &Profile::Name)
                                    .Property("Zoom", &Profile::ZoomForJson, &Profile::ZoomFromJson);
    return members;
  }
};

class StorageManagerTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void TearDown() override {
    Profile::OnWrite = nullptr;
    DispatcherTest::TearDown();
  }

  // Declared before store, so the folders are set up when the store is built and outlive it.
  Lumiva::Testing::AppFolders folders;
  std::shared_ptr<StorageManager<Profile>> store = std::make_shared<StorageManager<Profile>>("profilesLM");
};

}  // namespace

TEST_F(StorageManagerTest, ValuesComeBackAsWrittenAndAMissingKeyGivesTheDefault) {
  EXPECT_EQ(store->DiskCache()->MaxItemCount(), 200);
  EXPECT_FALSE(Await(store->ContainsKey("me")));
  EXPECT_EQ(Await(store->GetValue("me")).Name, std::nullopt);

  Await(store->SetValue("me", Profile{"a/b \"c\"", 1.5}));
  EXPECT_TRUE(Await(store->ContainsKey("me")));
  auto back = Await(store->GetValue("me"));
  EXPECT_EQ(back.Name, "a/b \"c\"");
  EXPECT_EQ(back.Zoom, 1.5);

  Await(store->RemoveAsync("me"));
  EXPECT_FALSE(Await(store->ContainsKey("me")));

  auto numbers = std::make_shared<StorageManager<int>>("numbersLM");
  Await(numbers->SetValue("n", 42));
  EXPECT_EQ(Await(numbers->GetValue("n")), 42);
}

TEST_F(StorageManagerTest, EachWriteStartsOnlyOnceTheOneBeforeHasEndedEvenWhenItFailed) {
  std::vector<bool> firstStoredWhenWriting;
  Profile::OnWrite = [&] { firstStoredWhenWriting.push_back(store->DiskCache()->GetMetaFilesAsync().contains("first")); };
  // None of the three writes is awaited before the next starts, so the store has to put them in
  // order.
  auto first = store->SetValue("first", Profile{"one", 1});
  // JSON has no notation for NaN, so this write fails while it is serialised, after the hook has
  // run.
  auto broken = store->SetValue("broken", Profile{"nan", std::numeric_limits<double>::quiet_NaN()});
  auto last = store->SetValue("last", Profile{"two", 2});
  Await(first);
  dispatcher->RunUntil(broken);
  EXPECT_TRUE(broken.IsFaulted());
  Await(last);
  // Nothing is stored during the first write, and "first" is there during both later ones.
  EXPECT_EQ(firstStoredWhenWriting, (std::vector<bool>{false, true, true}));
  EXPECT_FALSE(Await(store->ContainsKey("broken")));
  EXPECT_EQ(Await(store->GetValue("last")).Name, "two");
}
