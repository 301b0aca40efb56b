/*
 * Releases eight threads at once on a text table that nothing has used yet: one writes the culture
 * while seven read. The readers must get complete texts and the same instance whichever thread
 * comes first, and the written culture must still be in force after they have all finished.
 */
#include "strings/LocalizedStrings.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/ChildProcess.h"

#include <atomic>
#include <thread>

using LocalizeRes::LocalizedStrings;
using LocalizeRes::Resources::AppResources;

// Runs in a process of its own: nothing has touched the text table before this test.
TEST(FirstUseTest, ThreadsArrivingTogetherSeeOneInitialisationAndTheWrittenCultureStays) {
  // A repeated or shuffled run has touched the state already: each run gets a fresh process.
  if (Lumiva::Testing::RanInChildWithin(std::chrono::seconds(60))) return;

  constexpr int kReaders = 7;
  // Counts the seven readers and the one writer. Each thread lowers it and spins until it reaches
  // zero, so none touches the table before all eight are running.
  std::atomic<int> waiting{kReaders + 1};
  // Sized before the threads start, and each reader writes only the slot of its own index, so the
  // vector needs no lock.
  std::vector<std::shared_ptr<AppResources>> seen(kReaders);
  std::atomic<int> bad{0};
  auto arrive = [&] {
    --waiting;
    while (waiting.load() > 0) std::this_thread::yield();
  };

  std::vector<std::thread> threads;
  threads.emplace_back([&] {
    arrive();
    AppResources::Culture("en-GB");
  });
  for (int i = 0; i < kReaders; ++i) {
    threads.emplace_back([&, i] {
      arrive();
      seen[i] = LocalizedStrings().LocalizedResources();
      const auto culture = AppResources::Culture();
      // A reader may run before or after the write, so the empty culture and en-GB are both right;
      // the two apostrophes accepted below have the same cause.
      if (culture != "" && culture != "en-GB") ++bad;
      if (AppResources::gen_cancel() != "Cancel") ++bad;
      const auto text = LocalizedStrings::GetLocalizedResourceByKey("gen_cant_load_item");
      if (text != "Can't load the item, please reinstall the package" &&
          text != "Can\u2019t load the item, please reinstall the package") {
        ++bad;
      }
      if (AppResources::PrimaryLoacalizedStrings().size() != 23) ++bad;
    });
  }
  for (auto& thread : threads) thread.join();

  EXPECT_EQ(bad.load(), 0);
  for (const auto& instance : seen) EXPECT_EQ(instance, AppResources::Instance());
  EXPECT_EQ(AppResources::Culture(), "en-GB");
  // en-GB has to select the separate English table, not just be stored as a name.
  EXPECT_EQ(AppResources::CurrentTable(), &AppResources::Instance()->Strings_en());
}
