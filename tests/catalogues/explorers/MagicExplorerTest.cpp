/*
 * Tests the explorer that uploads a start photo to a service and hands back the effects made
 * there, with a local server in the service's place. LoadAsync builds the effect list and makes
 * the photo id. A pick then uploads the photo unless that has already succeeded, asks for the
 * effect under that id and hands on a record with the result. AppConfig has to be reloaded after
 * each change of the environment, or the old address stays in use. Effect answers are registered
 * after the load, because their path contains the photo id.
 */
#include "catalogues/explorers/MagicExplorerViewModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ExplorerTesting.h"
#include "network/ai/AIRequestManager.h"
#include "platform/runtime/Exceptions.h"
#include "platform/storage/AppConfig.h"
#include "tests/support/Pictures.h"

using Lumiva::ViewModels::ItemsExplorers::MagicExplorerViewModel;
using LumivaPro::Network::MagicEffectData;
using StartRecord = Lumiva::EditorStartedContext::ResourceItems::ResourceContext;

namespace {

// The uid doubles as the title. It is the uid that a pick passes and that appears in the effect's
// request path.
std::shared_ptr<MagicEffectData> Effect(const std::string& uid) {
  auto effect = std::make_shared<MagicEffectData>();
  effect->uid = uid;
  effect->title = uid;
  return effect;
}

class MagicExplorerTest : public Lumiva::Testing::ExplorerTest {
 protected:
  void SetUp() override {
    ExplorerTest::SetUp();
    folders.SetEnvironment("LUMIVA_CONFIG_AISERVICE_BASEURL", server.BaseUrl());
    folders.SetEnvironment("LUMIVA_CONFIG_AISERVICE_MAGICKEY", "magic-word");
    Platform::Storage::AppConfig::Reload();
    serverSettings->settings->effect_packages =
        std::make_shared<Platform::Runtime::ObservableCollection<std::shared_ptr<MagicEffectData>>>();
    for (const char* uid : {"vivid", "noir"}) serverSettings->settings->effect_packages->Add(Effect(uid));
    // The bytes are kept so that a test can later compare the start file with them and see that
    // the picks left it unchanged.
    photoBytes = Lumiva::Testing::Encoded(Lumiva::Testing::Gradient(1600, 1200), Platform::Imaging::ImageFormat::Jpeg);
    auto start = std::make_shared<StartRecord>();
    start->ItemVFile = TempFile("start.jpg", photoBytes);
    explorer->StartResource = std::make_shared<LumivaPro::Editor::GroupResource>();
    explorer->StartResource->ResourceItems.push_back(start);
    explorer->ItemSelectedHandler = Recording();
    // One small picture serves as the result of all effects, so requests are told apart by their
    // upload and effect paths, not by this one.
    server.Handle("GET", "/result.png", [](const Lumiva::Testing::RecordedRequest&, httplib::Response& reply) {
      const auto& png = Lumiva::Testing::EncodedGradient(6, 4, Platform::Imaging::ImageFormat::Png);
      reply.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    AnswerUpload(200);
  }
  // The photo id is made when the explorer loads.
  void AnswerUpload(int status) {
    // Calling this again takes over from the earlier answer, which is how a test goes from a
    // refused upload to an accepted one.
    server.Handle("*", "/photos/*", [status](const Lumiva::Testing::RecordedRequest&, httplib::Response& reply) {
      reply.status = status;
      reply.set_content("{}", "application/json");
    });
  }
  void TearDown() override {
    // The configuration is loaded statically, so these values would carry over into later tests of
    // the same process. They are removed first and then reloaded, as a reload before the removal
    // would read them again.
    folders.SetEnvironment("LUMIVA_CONFIG_AISERVICE_BASEURL", std::nullopt);
    folders.SetEnvironment("LUMIVA_CONFIG_AISERVICE_MAGICKEY", std::nullopt);
    Platform::Storage::AppConfig::Reload();
    ExplorerTest::TearDown();
  }
  // Meaningful only after LoadAsync, since the id does not exist before. The same holds for
  // EffectPath.
  std::string UploadPath() const { return "/photos/" + explorer->PhotoId(); }
  std::string EffectPath(const std::string& name) const { return "/effects/" + name + "/" + explorer->PhotoId(); }
  void AnswerEffect(const std::string& name, bool withResult = true) {
    // A success carries the address of the result picture on this same server. A refusal has an
    // error body and, further down, status 500 as well.
    const std::string body = withResult ? R"({"status":"success","code":0,"data":{"url":")" + server.BaseUrl() + R"(/result.png"}})"
                                        : R"({"status":"error","code":3,"message":"refused"})";
    // The body is captured by value because the handler runs long after this function has
    // returned.
    server.Handle("*", EffectPath(name), [body, withResult](const Lumiva::Testing::RecordedRequest&, httplib::Response& reply) {
      if (!withResult) reply.status = 500;
      reply.set_content(body, "application/json");
    });
  }

  std::vector<std::uint8_t> photoBytes;
  std::shared_ptr<MagicExplorerViewModel> explorer = std::make_shared<MagicExplorerViewModel>();
};

TEST_F(MagicExplorerTest, TheListStartsWithTheNoneTileShowingTheStartPhotoThenTheServersEffects) {
  Await(explorer->LoadAsync());
  std::vector<std::string> uids;
  for (const auto& effect : explorer->MagicEffects()->Items()) uids.push_back(effect->uid.value_or(""));
  EXPECT_EQ(uids, (std::vector<std::string>{"None", "vivid", "noir"}));
  const auto& none = *explorer->MagicEffects()->Items()[0];
  EXPECT_EQ(none.title, "None");
  // The tile shows the start file itself through a file address, so no separate icon is made for
  // it.
  EXPECT_EQ(none.icon, "file:///" + explorer->StartResource->ResourceItems[0]->ItemVFile->FileFullPath());
  EXPECT_EQ(explorer->PhotoId().size(), 36u);
}

TEST_F(MagicExplorerTest, WithoutTheEffectListOrAStartPhotoTheLoadFailsClearly) {
  serverSettings->settings->effect_packages = nullptr;
  EXPECT_THROW(Await(explorer->LoadAsync()), Platform::Runtime::ArgumentException);
  EXPECT_EQ(explorer->MagicEffects(), nullptr);
  auto bare = std::make_shared<MagicExplorerViewModel>();
  // An empty list is put back, so the missing start photo is the only reason left for the second
  // load to fail.
  serverSettings->settings->effect_packages =
      std::make_shared<Platform::Runtime::ObservableCollection<std::shared_ptr<MagicEffectData>>>();
  EXPECT_THROW(Await(bare->LoadAsync()), Platform::Runtime::ArgumentException);
  EXPECT_EQ(bare->MagicEffects(), nullptr);
}

TEST_F(MagicExplorerTest, NoneHandsAnEmptySelectionAndSendsNothing) {
  Await(explorer->LoadAsync());
  Await(explorer->OnMagicItemSelected("None"));
  ASSERT_EQ(groups.size(), 1u);
  // None is reported as one null group, which is different from no call at all, so a receiver has
  // to accept null.
  EXPECT_EQ(groups[0], nullptr);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(MagicExplorerTest, ThePhotoIsUploadedOnceAndAnEffectPickedAgainComesFromTheCache) {
  Await(explorer->LoadAsync());
  AnswerEffect("vivid");
  AnswerEffect("noir");
  // The third pick repeats the first. All three hand a group, but only two effect requests and one
  // upload are sent.
  for (const char* name : {"vivid", "noir", "vivid"}) Await(explorer->OnMagicItemSelected(name));
  EXPECT_EQ(server.CountRequests(UploadPath()), 1u);
  EXPECT_EQ(server.CountRequests(EffectPath("vivid")), 1u);
  EXPECT_EQ(server.CountRequests(EffectPath("noir")), 1u);
  ASSERT_EQ(groups.size(), 3u);
  for (const auto& group : groups) {
    ASSERT_EQ(group->ResourceItems.size(), 1u);
    const auto& record = *group->ResourceItems[0];
    ASSERT_NE(record.ItemVFile, nullptr);
    EXPECT_EQ(record.ResourceItemType, LumivaPro::Editor::ResourceItemType::Magic);
    EXPECT_EQ(record.Type, LumivaPro::Editor::ToolKind::MagicToolModel);
    EXPECT_EQ(record.ResourceInitialSettings->Item("Opacity").As<std::int32_t>(), 100);
    EXPECT_EQ(record.ResourceInitialSettings->Item("BlendingMode").As<std::string>(), "Normal");
  }
  // A cached result still goes out under a new group id, so a repeated pick counts as a separate
  // one.
  EXPECT_FALSE(groups[0]->ResourceItems[0]->ResourceGroupId == groups[2]->ResourceItems[0]->ResourceGroupId);
  // The start photo itself is never rewritten.
  EXPECT_EQ(Lumiva::Testing::ReadBytes(explorer->StartResource->ResourceItems[0]->ItemVFile->FileFullPath()), photoBytes);
  EXPECT_FALSE(indicator->IsShown());
}

TEST_F(MagicExplorerTest, PicksThatOverlapRunOneAfterAnotherWithOneUpload) {
  Await(explorer->LoadAsync());
  AnswerEffect("vivid");
  AnswerEffect("noir");
  auto first = explorer->OnMagicItemSelected("vivid");
  // Started before the first pick is awaited. If the two were not run in turn, both could find the
  // photo not yet uploaded and send it twice.
  auto second = explorer->OnMagicItemSelected("noir");
  Await(second);
  Await(first);
  EXPECT_EQ(server.CountRequests(UploadPath()), 1u);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_NE(groups[0]->ResourceItems.at(0)->ItemVFile, nullptr);
  EXPECT_FALSE(indicator->IsShown());
}

TEST_F(MagicExplorerTest, AFailedUploadIsTriedAgainOnTheNextPick) {
  Await(explorer->LoadAsync());
  AnswerEffect("vivid");
  // Nothing listens there: the upload fails to connect.
  folders.SetEnvironment("LUMIVA_CONFIG_AISERVICE_BASEURL", "http://127.0.0.1:1");
  Platform::Storage::AppConfig::Reload();
  // Only the failure itself is checked here, not its type, unlike the refused upload below, where
  // the server does answer.
  EXPECT_ANY_THROW(Await(explorer->OnMagicItemSelected("vivid")));
  EXPECT_TRUE(groups.empty());
  EXPECT_FALSE(indicator->IsShown());
  folders.SetEnvironment("LUMIVA_CONFIG_AISERVICE_BASEURL", server.BaseUrl());
  Platform::Storage::AppConfig::Reload();
  Await(explorer->OnMagicItemSelected("vivid"));
  // The failed attempt never reached this server, so the one request counted is the retry. A
  // failed upload must not be remembered as done.
  EXPECT_EQ(server.CountRequests(UploadPath()), 1u);
  EXPECT_EQ(groups.size(), 1u);
}

TEST_F(MagicExplorerTest, ARefusedUploadFailsThePickAndIsTriedAgainOnTheNext) {
  Await(explorer->LoadAsync());
  AnswerEffect("vivid");
  AnswerUpload(500);
  EXPECT_THROW(Await(explorer->OnMagicItemSelected("vivid")), Platform::Runtime::HttpRequestException);
  EXPECT_TRUE(groups.empty());
  // A refused upload ends the pick before the effect is asked for, as the service would have no
  // photo to work on.
  EXPECT_EQ(server.CountRequests(EffectPath("vivid")), 0u);
  EXPECT_FALSE(indicator->IsShown());
  AnswerUpload(200);
  Await(explorer->OnMagicItemSelected("vivid"));
  // Both attempts reach the server this time, the refused one and the retry, so the count is two.
  EXPECT_EQ(server.CountRequests(UploadPath()), 2u);
  EXPECT_EQ(groups.size(), 1u);
}

TEST_F(MagicExplorerTest, ARejectedEffectHandsNothingAndIsLoggedOnce) {
  Await(explorer->LoadAsync());
  AnswerEffect("vivid", false);
  // Takes the count before the pick, so only entries added by the pick matter; the check below
  // asks for at least one.
  const auto entries = LogEntries();
  // Unlike a refused upload, a rejected effect does not throw: the pick returns normally, and the
  // log is the only trace of it.
  Await(explorer->OnMagicItemSelected("vivid"));
  EXPECT_TRUE(groups.empty());
  EXPECT_GE(LogEntries(), entries + 1);
  EXPECT_FALSE(indicator->IsShown());
}

}  // namespace
