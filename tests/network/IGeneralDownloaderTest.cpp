/*
 * Checks the process-wide Shop slot of the downloader interface: what it gives when nothing is
 * registered, and that it is independent of the Shared slot. RecordingDownloader shows by its
 * asked list which slot a fetch went to. The slots are global, so each test runs under a
 * RestoreGlobalSlots member.
 */
#include "network/requests/IGeneralDownloader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetworkTesting.h"
#include "platform/runtime/Exceptions.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/GlobalSlots.h"

using namespace LumivaPro::Network;
using Lumiva::Testing::RecordingDownloader;

namespace {

class IGeneralDownloaderTest : public Lumiva::Testing::DispatcherTest {
 protected:
  // Lives as long as the fixture object, which GoogleTest makes anew for each test, so slots set
  // in a test body do not reach the next one.
  Lumiva::Testing::RestoreGlobalSlots slots;
};

}  // namespace

TEST_F(IGeneralDownloaderTest, WithoutAShopEveryShopFetchFailsClearly) {
  IGeneralDownloader::Shop(nullptr);
  // A working shared downloader is present on purpose: the fetch must still fail, which shows that
  // the shop does not fall back to it.
  IGeneralDownloader::Shared(std::make_shared<RecordingDownloader>());
  const auto shop = IGeneralDownloader::Shop();
  // Registering null does not make Shop() return null; callers get an object whose fetches fault,
  // so they need no null check.
  ASSERT_TRUE(shop);
  const auto fetch = shop->GetObjectAsync("https://cdn.example.test/patterns/1.png", {});
  dispatcher->RunUntil(fetch);
  ASSERT_TRUE(fetch.IsFaulted());
  try {
    fetch.Result();
    // Reached only if Result() does not throw; without this line such a fetch would slip past the
    // catch block.
    ADD_FAILURE() << "a fetch without a shop gave a file";
  } catch (const Platform::Runtime::InvalidOperationException& error) {
    EXPECT_EQ(std::string(error.what()), "No shop downloader is registered: nothing can be fetched from the shop");
  }
}

TEST_F(IGeneralDownloaderTest, TheShopSlotIsItsOwnBesideTheSharedOne) {
  auto shared = std::make_shared<RecordingDownloader>();
  auto shop = std::make_shared<RecordingDownloader>();
  IGeneralDownloader::Shared(shared);
  IGeneralDownloader::Shop(shop);
  EXPECT_EQ(IGeneralDownloader::Shop(), shop);
  EXPECT_EQ(IGeneralDownloader::Shared(), shared);
  const auto file = Await(IGeneralDownloader::Shop()->GetObjectAsync("https://cdn.example.test/t.png", {}));
  EXPECT_EQ(shop->asked, std::vector<std::string>{"https://cdn.example.test/t.png"});
  EXPECT_TRUE(shared->asked.empty());
  ASSERT_TRUE(file);

  // The tests' fixture helper puts the slot back as it found it.
  {
    Lumiva::Testing::RestoreGlobalSlots inner;
    IGeneralDownloader::Shop(std::make_shared<RecordingDownloader>());
    EXPECT_NE(IGeneralDownloader::Shop(), shop);
  }
  EXPECT_EQ(IGeneralDownloader::Shop(), shop);
}
