#include <gtest/gtest.h>

#include "app/RegisterSubsystems.h"
#include "catalogues/shop/network/ShopDownloader.h"
#include "editor/document/IMyStickers.h"
#include "editor/workspace/IInstalledFonts.h"
#include "editor/workspace/IShopPackageSource.h"
#include "network/requests/IGeneralDownloader.h"
#include "shell/ServiceLocator.h"
#include "start/StickersResourceManager.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/GlobalSlots.h"

namespace {

class SubsystemSeamsTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void TearDown() override {
    LumivaPro::ServiceLocator::DisposeCurrent();
    DispatcherTest::TearDown();
  }

  Lumiva::Testing::AppFolders folders;
  Lumiva::Testing::RestoreGlobalSlots slots;
};

}  // namespace

// The seams the document and the workspace reach the shop and the start screen through are filled
// by the application's one registration.
TEST_F(SubsystemSeamsTest, TheShopAndTheUsersStickersAreRegisteredAtStartUp) {
  LumivaPro::RegisterSubsystems();
  EXPECT_EQ(LumivaPro::Network::IGeneralDownloader::Shop(), Lumiva::Network::Shop::ShopDownloader::Instance());
  EXPECT_NE(Lumiva::AppManager::IShopPackageSource::Current(), nullptr);
  EXPECT_NE(Lumiva::AppManager::IInstalledFonts::Current(), nullptr);
  EXPECT_EQ(LumivaPro::Editor::IMyStickers::Current(), Lumiva::AppManager::StickersResourceManager::Instance());
}
