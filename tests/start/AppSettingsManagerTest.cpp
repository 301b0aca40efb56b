/*
 * Drives AppSettingsManager against a local HTTP server and checks when a fetch replaces its
 * settings and when it leaves them alone. Each test scripts the reply with Answer, awaits
 * RequestAppSettings, and then compares the settings pointer, the requests the server recorded and
 * the log. The manager placed in the IServerSettings slot also feeds the headers of later
 * requests, so tests that touch that process-wide slot rely on TearDown to clear it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/requests/RequestController.h"
#include "shell/ServiceLocator.h"
#include "start/AppSettingsManager.h"
#include "tests/network/NetworkTesting.h"
#include "tests/shell/FakeLogService.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/HttpTestServer.h"

using Lumiva::AppManager::AppSettingsManager;
using Lumiva::Testing::RecordedRequest;
using LumivaPro::Network::IServerSettings;

namespace {

class AppSettingsManagerTest : public Lumiva::Testing::NetworkTest {
 protected:
  void TearDown() override {
    // The slot is process-wide and may hold this test's manager, so it is emptied before the base
    // fixture is torn down.
    IServerSettings::Current(nullptr);
    NetworkTest::TearDown();
  }

  void Answer(int status, std::string body) {
    // The lambda copies status and body because it runs when a request arrives, after this method
    // has returned.
    server.Handle("GET", "/settings", [status, body](const RecordedRequest&, httplib::Response& reply) {
      reply.status = status;
      reply.set_content(body, "application/json");
    });
  }

  Lumiva::Testing::AppFolders folders;
  Lumiva::Testing::HttpTestServer server;
  // Optional so that a test can rebuild it with another address. It is declared after folders and
  // server because its initializer reads both.
  std::optional<Lumiva::Testing::BackendAt> backend{std::in_place, folders.Local(), server.BaseUrl() + "/api/"};
};

}  // namespace

TEST_F(AppSettingsManagerTest, TheSettingsStartAsDefaultsAndTheInstanceFeedsTheRequestLayer) {
  auto manager = std::make_shared<AppSettingsManager>();
  ASSERT_NE(manager->CurrentSettings(), nullptr);
  EXPECT_TRUE(manager->CurrentSettings()->promote_shop_items_in_social);
  EXPECT_EQ(manager->CurrentSettings()->segments, nullptr);
  EXPECT_EQ(manager->GetSettingsRequestController(), manager->GetSettingsRequestController());

  auto instance = AppSettingsManager::Instance();
  EXPECT_EQ(instance, AppSettingsManager::Instance());
  EXPECT_EQ(IServerSettings::Current(), instance);
}

TEST_F(AppSettingsManagerTest, ASuccessfulFetchReplacesTheSettingsAndTheNextRequestsCarryThem) {
  auto manager = std::make_shared<AppSettingsManager>();
  IServerSettings::Current(manager);
  Answer(200, R"({"status":"success","segments":["pro"],"popular_tags":["cat"]})");
  Await(manager->RequestAppSettings());
  auto first = manager->CurrentSettings();
  ASSERT_NE(first->segments, nullptr);
  EXPECT_EQ(first->segments->Items(), std::vector<std::string>{"pro"});

  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Method, "GET");
  EXPECT_EQ(requests[0].Path, "/settings");
  // This request was built while the settings were still the defaults, whose segments are null, so
  // no header was sent.
  EXPECT_FALSE(requests[0].Header("segments"));

  // A second fetch replaces the record again, and the headers follow it.
  Answer(200, R"({"status":"success","segments":["free"]})");
  Await(manager->RequestAppSettings());
  EXPECT_NE(manager->CurrentSettings(), first);
  // The second request still carries the first reply's ["pro"], since headers come from the
  // settings in force when it is sent; "free" arrives with its answer.
  EXPECT_EQ(server.Requests().back().Header("segments"), R"(["pro"])");
  EXPECT_EQ(manager->CurrentSettings()->segments->Items(), std::vector<std::string>{"free"});
  EXPECT_TRUE(log->records.empty());
}

TEST_F(AppSettingsManagerTest, AReplyThatIsNoSettingsRecordKeepsTheSettings) {
  struct Case {
    int status;
    std::string body;
    // Number of log records the fetch must add. An empty or "null" body with status 200 adds none,
    // while a 500 is refused even with a valid body.
    std::size_t logged;
  };
  for (const auto& c : std::vector<Case>{
           {500, R"({"status":"success","segments":["x"]})", 1},
           {404, "", 1},
           {200, "", 0},
           {200, "null", 0},
           {200, "<html>busy</html>", 1},
           {200, R"({"segments":"not a list"})", 1},
       }) {
    auto manager = std::make_shared<AppSettingsManager>();
    auto defaults = manager->CurrentSettings();
    // The log is shared by the whole table, so each case counts from here.
    auto before = log->records.size();
    Answer(c.status, c.body);
    Await(manager->RequestAppSettings());
    EXPECT_EQ(manager->CurrentSettings(), defaults) << c.status << " " << c.body;
    EXPECT_EQ(log->records.size() - before, c.logged) << c.status << " " << c.body;
  }
}

TEST_F(AppSettingsManagerTest, OfflineTheDefaultsStayAndBothLayersLogOnce) {
  backend.reset();
  // Port 1 on the loopback address is expected to have no listener, so the fetch fails on
  // connecting and no status comes back.
  backend.emplace(folders.Local(), "http://127.0.0.1:1/api/");
  auto manager = std::make_shared<AppSettingsManager>();
  auto defaults = manager->CurrentSettings();
  Await(manager->RequestAppSettings());
  EXPECT_EQ(manager->CurrentSettings(), defaults);
  ASSERT_EQ(log->records.size(), 2u);
  // Both records must be equal: the same failure is logged twice.
  EXPECT_EQ(log->records[0], log->records[1]);
}
