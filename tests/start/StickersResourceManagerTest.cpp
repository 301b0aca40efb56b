/*
 * Checks how a picture is uploaded to the signed-in user's stickers: the form fields, their order,
 * the file name, and the cases where nothing is sent. The fixture points the backend at a local
 * server that answers success by default, and a test reads the recorded request after awaiting
 * AddToMyStickers(). Failures are followed through the returned false and a fake log. Part order
 * is checked separately on a raw server, which keeps the unparsed body.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/document/IMyStickers.h"
#include "network/requests/LumivaRequestUrlConstructor.h"
#include "shell/ServiceLocator.h"
#include "start/StickersResourceManager.h"
#include "tests/network/NetworkTesting.h"
#include "tests/shell/FakeLogService.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/FileText.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/RawHttpServer.h"

using Lumiva::AppManager::StickersResourceManager;
using Lumiva::Testing::RecordedRequest;

namespace {

class StickersResourceManagerTest : public Lumiva::Testing::DispatcherTest {
 protected:
  // The log is installed before the app model is set up and before any upload runs, so entries
  // written during a test land in it. The success answer is a default that a test can replace.
  void SetUp() override {
    DispatcherTest::SetUp();
    log = Lumiva::Testing::FakeLogService::Install();
    Lumiva::Testing::InitAppModel();
    Answer(200, R"({"status":"success"})");
  }
  // The sticker slot and the service locator outlive a single test, so both are cleared before the
  // base class tears down.
  void TearDown() override {
    LumivaPro::Editor::IMyStickers::Current(nullptr);
    LumivaPro::ServiceLocator::DisposeCurrent();
    DispatcherTest::TearDown();
  }

  // Calling this again for the same path is how a test replaces the default answer given in SetUp.
  void Answer(int status, std::string body) {
    server.Handle("POST", "/api/stickers/add.json", [status, body](const RecordedRequest&, httplib::Response& reply) {
      reply.status = status;
      reply.set_content(body, "application/json");
    });
  }

  std::shared_ptr<Lumiva::IO::VFile> Picture(const std::string& name, std::optional<std::string> sources) {
    // The explicit length of 11 is the four leading bytes plus the seven letters of "picture". The
    // same literal is compared with the uploaded content later.
    const auto path = folders.Local() / name;
    // JPEG bytes: the upload name says PNG whatever the file holds.
    Lumiva::Testing::WriteText(path, std::string("\xFF\xD8\xFF\xE0picture", 11));
    auto file = std::make_shared<Lumiva::IO::VFile>(name);
    file->OriginSources(std::move(sources));
    return file;
  }

  // Declared first and therefore destroyed last, so the global slots are restored after the other
  // members have gone.
  Lumiva::Testing::RestoreGlobalSlots slots;
  Lumiva::Testing::AppFolders folders;
  Lumiva::Testing::HttpTestServer server;
  std::optional<Lumiva::Testing::BackendAt> backend{std::in_place, folders.Local(), server.BaseUrl() + "/api/"};
  std::shared_ptr<Lumiva::Testing::FakeLogService> log;
  std::shared_ptr<StickersResourceManager> manager = std::make_shared<StickersResourceManager>();
};

}  // namespace

TEST_F(StickersResourceManagerTest, UploadsSendTheFieldsInOrderWithOneTimestamp) {
  struct Case {
    std::optional<std::string> sources;
    std::optional<std::string> sent;  // none: no "sources" part
  };
  // A trailing comma is cut, so "a,b," is sent as "a,b". When nothing is left, as with ",", the
  // part is omitted and not sent empty.
  const std::vector<Case> cases = {
      {"a,b,", "a,b"}, {"a,b", "a,b"}, {std::nullopt, std::nullopt}, {"", std::nullopt}, {",", std::nullopt}};
  Lumiva::Testing::SignedIn user("7", "key");
  for (const auto& [sources, sent] : cases) {
    const auto before = server.Requests().size();
    // Read just before and just after the upload, the two values bracket the timestamp in the
    // request, so the test needs no fixed clock.
    const auto earliest = LumivaPro::Network::LumivaRequestUrlConstructor::TimeStamp();
    EXPECT_TRUE(Await(manager->AddToMyStickers(Picture("cut.jpg", sources))));
    const auto latest = LumivaPro::Network::LumivaRequestUrlConstructor::TimeStamp();
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), before + 1);
    const auto& request = requests.back();
    EXPECT_EQ(request.Method, "POST");

    // Keeps a missing part (no value) apart from a part with empty content, which the check on
    // "sources" depends on.
    auto text = [&](const std::string& name) {
      const auto* part = request.Part(name);
      return part ? std::optional<std::string>(part->Content) : std::nullopt;
    };
    EXPECT_EQ(text("has-watermar"), "0");
    EXPECT_EQ(text("is_mature"), "0");
    EXPECT_EQ(text("type"), "sticker");
    EXPECT_EQ(text("is_public"), "0");
    EXPECT_EQ(text("is_original"), "1");
    EXPECT_EQ(text("sources"), sent);
    const auto timestamp = text("timestamp").value_or("");
    ASSERT_FALSE(timestamp.empty());
    EXPECT_GE(std::stoll(timestamp), earliest);
    EXPECT_LE(std::stoll(timestamp), latest);
    const auto* file = request.Part("file");
    ASSERT_NE(file, nullptr);
    // The file name must carry the very value of the timestamp field, so the clock is read once
    // per upload. The source is cut.jpg, yet the name ends in .png.
    EXPECT_EQ(file->FileName, timestamp + "_uploadsticker.png");
    // The bytes arrive exactly as written, so the upload does not re-encode the picture.
    EXPECT_EQ(file->Content, std::string("\xFF\xD8\xFF\xE0picture", 11));
  }
  EXPECT_TRUE(log->records.empty());
}

TEST_F(StickersResourceManagerTest, NothingIsSentWithoutAUserOrAFile) {
  struct Case {
    std::string name;
    bool signedIn;
    bool file;
    bool fileExists;
  };
  const std::vector<Case> cases = {
      {"no user", false, true, true}, {"a user without a key", true, true, true}, {"no file", true, false, false},
      {"a missing file", true, true, false}};
  for (const auto& [name, signedIn, file, fileExists] : cases) {
    // Scoped to one row, so a sign-in ends before the next row starts.
    std::optional<Lumiva::Testing::SignedIn> user;
    if (signedIn) user.emplace("7", name == "a user without a key" ? std::nullopt : std::optional<std::string>("key"));
    std::shared_ptr<Lumiva::IO::VFile> picture;
    const auto path = folders.Local() / "gone.png";
    if (file) {
      // The last row's VFile names a file that was never written, so the manager gets an object
      // but finds nothing on disk.
      picture = fileExists ? Picture("here.png", std::nullopt) : std::make_shared<Lumiva::IO::VFile>("gone.png");
    }
    EXPECT_FALSE(Await(manager->AddToMyStickers(picture))) << name;
    EXPECT_FALSE(std::filesystem::exists(path)) << name << ": an upload never creates its file";
  }
  // Checked once after the loop: the total over the four rows must be zero.
  EXPECT_EQ(server.Requests().size(), 0u);
}

TEST_F(StickersResourceManagerTest, AnErrorReplyGivesFalseAndOneLogEntry) {
  Lumiva::Testing::SignedIn user("7", "key");
  Answer(500, R"({"status":"error","reason":"nope"})");
  EXPECT_FALSE(Await(manager->AddToMyStickers(Picture("cut.png", "a"))));
  // The log entry may come after the result, so the dispatcher runs until one appears. Running on
  // until idle then gives a second, unwanted entry the chance to show up before the count.
  dispatcher->RunUntil([&] { return !log->records.empty(); });
  dispatcher->RunUntilIdle();
  EXPECT_EQ(log->records.size(), 1u) << (log->records.empty() ? "" : log->records.front());
}

TEST_F(StickersResourceManagerTest, ThePartsGoInTheirOrderWithTheFileLast) {
  Lumiva::Testing::RawHttpServer raw([](const Lumiva::Testing::RawExchange&) {
    const std::string body = R"({"status":"success"})";
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
  });
  backend.reset();
  backend.emplace(folders.Local(), raw.BaseUrl() + "/api/");
  Lumiva::Testing::SignedIn user("7", "key");
  const std::vector<std::string> fields = {"has-watermar", "is_mature", "type", "is_public", "is_original", "timestamp"};
  // One pass with sources and one without: the optional part belongs between the timestamp and the
  // file, and leaving it out must not move the others.
  for (const auto& sources : {std::optional<std::string>("a,b,"), std::optional<std::string>()}) {
    EXPECT_TRUE(Await(manager->AddToMyStickers(Picture("cut.jpg", sources))));
    auto order = fields;
    if (sources) order.push_back("sources");
    order.push_back("file");
    ASSERT_FALSE(raw.Requests().empty());
    EXPECT_TRUE(raw.Requests().back().Head.starts_with("POST /api/stickers/add.json")) << raw.Requests().back().Head;
    EXPECT_EQ(Lumiva::Testing::MultipartNames(raw.Requests().back().Body), order) << sources.value_or("(none)");
  }
}
