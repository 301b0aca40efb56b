/*
 * Runs the application's one registration call and checks what the static accessors of the other
 * layers hand out afterwards. Where the implementation is a singleton, the test compares against
 * that very instance; elsewhere it asks only for something other than null. The accessors and the
 * service locator outlive a test, so the fixture puts them back around each one.
 */
#include <gtest/gtest.h>

#include "app/RegisterSubsystems.h"
#include "catalogues/shop/network/ShopDownloader.h"
#include "editor/document/IMyStickers.h"
#include "editor/workspace/IChooserPages.h"
#include "editor/workspace/IFileChooser.h"
#include "editor/workspace/IInstalledFonts.h"
#include "editor/workspace/IShopPackageSource.h"
#include "network/requests/IGeneralDownloader.h"
#include "shell/ServiceLocator.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"
#include "start/StickersResourceManager.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/GlobalSlots.h"

namespace {

class SubsystemSeamsTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void TearDown() override {
    // The second test fills the locator, which is reached through static calls and would otherwise
    // carry its services into the next test. It goes before the base fixture tears down.
    LumivaPro::ServiceLocator::DisposeCurrent();
    DispatcherTest::TearDown();
  }

  Lumiva::Testing::AppFolders folders;
  // Members are destroyed in reverse order, so this goes before the folders, and both go after
  // TearDown has run.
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

// The photo explorer picks files and hosts the start screen's photo pages through these.
TEST_F(SubsystemSeamsTest, TheFilePickerAndThePhotoPagesAreRegisteredAtStartUp) {
  LumivaPro::RegisterSubsystems();
  Platform::Runtime::ServiceCollection services;
  services.AddSingleton<Lumiva::Services::ICommonServices>(
      std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>()));
  LumivaPro::ServiceLocator::Configure(services);
  EXPECT_NE(LumivaPro::Explorers::IFileChooser::Current(), nullptr);
  const auto pages = LumivaPro::Explorers::IChooserPages::Current();
  ASSERT_NE(pages, nullptr);
  for (auto kind : {LumivaPro::Explorers::ChooserPageKind::Recents, LumivaPro::Explorers::ChooserPageKind::UserPics,
                    LumivaPro::Explorers::ChooserPageKind::UserCollection}) {
    // Each kind must yield a page that reports that same kind, so a mix-up between two kinds fails
    // here.
    const auto page = pages->CreatePage(kind);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Kind(), kind);
  }
}
