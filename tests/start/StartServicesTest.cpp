/*
 * Checks what the start-up registration puts into the shared slots and in which order the managers
 * start. Tests clear a slot, call RegisterStartupHooks() and compare the slot with the expected
 * object. The start-up order is observed by holding the settings reply on the server with two
 * gates while the test looks at the recents manager.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "editor/document/IMyStickers.h"
#include "editor/workspace/IChooserPages.h"
#include "network/requests/IGeneralDownloader.h"
#include "network/requests/IServerSettings.h"
#include "shell/ServiceLocator.h"
#include "shell/StartupHooks.h"
#include "shell/recents/IRecentItems.h"
#include "start/AppSettingsManager.h"
#include "start/RecentItemsManager.h"
#include "start/ResourceDownloader.h"
#include "start/StartServices.h"
#include "start/StickersResourceManager.h"
#include "start/chooser/FreeToEditViewModel.h"
#include "tests/network/NetworkTesting.h"
#include "tests/shell/FakeLogService.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/Gate.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/HttpTestServer.h"

using Lumiva::AppManager::AppSettingsManager;
using Lumiva::AppManager::ResourceDownloader;
using Lumiva::AppManager::Recents::IRecentItems;
using Lumiva::AppManager::Recents::RecentItemsManager;
using Lumiva::Testing::RecordedRequest;

namespace {

class StartServicesTest : public Lumiva::Testing::NetworkTest {
 protected:
  void TearDown() override {
    // A request the test left waiting must not hold the server's stop.
    arrived.Open();
    release.Open();
    NetworkTest::TearDown();
  }

  Lumiva::Testing::AppFolders folders;
  Lumiva::Testing::HttpTestServer server;
  std::optional<Lumiva::Testing::BackendAt> backend{std::in_place, folders.Local(), server.BaseUrl() + "/api/"};
  // The handler opens this one to tell the test that the request has come in; the test opens the
  // other to let the handler answer.
  Lumiva::Testing::Gate arrived;
  Lumiva::Testing::Gate release;
};

}  // namespace

TEST_F(StartServicesTest, TheRecentsOpenAfterTheSettingsRequestAndTheSharedDownloaderIsRegistered) {
  server.Handle("GET", "/settings", [this](const RecordedRequest&, httplib::Response& reply) {
    arrived.Open();
    release.Wait();
    reply.status = 200;
    reply.set_content(R"({"status":"success","segments":["pro"]})", "application/json");
  });
  // Emptied first, so the comparison below can pass only if the registration fills the slot.
  LumivaPro::Network::IGeneralDownloader::Shared(nullptr);

  Lumiva::AppManager::RegisterStartupHooks();
  EXPECT_EQ(LumivaPro::Network::IGeneralDownloader::Shared(), ResourceDownloader::Instance());

  // The start is not awaited yet, since the handler holds the reply until the test opens the gate.
  // Awaiting here would never finish.
  auto started = LumivaPro::StartupHooks::StartManagers();
  arrived.Wait();
  // The settings request is on its way and the recents wait for it.
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(started.IsCompleted());
  EXPECT_EQ(RecentItemsManager::Instance(), nullptr);

  // From here the handler may answer, and awaiting the start runs the remaining steps, which
  // create the recents manager and publish it as the current one.
  release.Open();
  Await(started);
  ASSERT_NE(RecentItemsManager::Instance(), nullptr);
  EXPECT_EQ(IRecentItems::Current(), RecentItemsManager::Instance());
  // The list comes from the held reply, so the settings were read from it by the time the start
  // completed.
  auto segments = AppSettingsManager::Instance()->CurrentSettings()->segments;
  ASSERT_NE(segments, nullptr);
  EXPECT_EQ(segments->Items(), std::vector<std::string>{"pro"});
}

TEST_F(StartServicesTest, WithoutRegisteredStepsTheManagersStepDoesNothing) {
  // An empty step list is valid: the start still completes, and no recents manager appears.
  LumivaPro::StartupHooks::SetManagers({});
  Await(LumivaPro::StartupHooks::StartManagers());
  EXPECT_EQ(RecentItemsManager::Instance(), nullptr);
}

TEST_F(StartServicesTest, TheUsersStickersAreRegisteredForThePersonCutOut) {
  // Cleared so that a sticker manager left by earlier code cannot satisfy the check.
  LumivaPro::Editor::IMyStickers::Current(nullptr);
  Lumiva::AppManager::RegisterStartupHooks();
  EXPECT_EQ(LumivaPro::Editor::IMyStickers::Current(), Lumiva::AppManager::StickersResourceManager::Instance());
}

TEST_F(StartServicesTest, ThePhotoExplorerGetsANewFreeToEditBrowserEachTime) {
  LumivaPro::Explorers::IChooserPages::Current(nullptr);
  Lumiva::AppManager::RegisterStartupHooks();
  auto pages = LumivaPro::Explorers::IChooserPages::Current();
  ASSERT_NE(pages, nullptr);
  auto first = pages->CreateFreeToEdit();
  auto browser = std::dynamic_pointer_cast<Lumiva::ViewModels::FreeToEditViewModel>(first);
  ASSERT_NE(browser, nullptr);
  // The values are set through the interface and read back on the concrete type, which shows that
  // both pointers reach the same state.
  first->VisualState("VisualState1");
  first->IsAdvanced(true);
  EXPECT_EQ(browser->VisualState(), "VisualState1");
  EXPECT_TRUE(browser->IsAdvanced());
  // The first browser is still held here, so a new one cannot reuse its address and the pointer
  // comparison is sound.
  EXPECT_NE(pages->CreateFreeToEdit(), first);
}
