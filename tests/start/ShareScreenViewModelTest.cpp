/*
 * Runs a share view model against a local HTTP server and checks what it posts, what it returns
 * and that no encoded copy stays behind. A test normally registers a reply, writes a picture into
 * the app's local folder, awaits Share() and then reads the newest recorded request. Two tests
 * swap the backend for a raw server or a dead address instead. The fixture also collects property
 * notices in arrival order and holds a gate that can keep a reply back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/workspace/models/ImageQuality.h"
#include "platform/imaging/ImageFormat.h"
#include "platform/runtime/Exceptions.h"
#include "start/share/ShareScreenViewModel.h"
#include "tests/network/NetworkTesting.h"
#include "tests/support/AppFolders.h"
#include "tests/support/Gate.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/Pictures.h"
#include "tests/support/RawHttpServer.h"
#include "tests/support/RecordingLauncher.h"

using Lumiva::Testing::RecordedRequest;
using Lumiva::ViewModels::ShareScreenViewModel;
using Platform::Imaging::ImageFormat;

namespace {

constexpr const char* kSuccessReply = R"({"status":"success","response":{"id":"p1"}})";

class ShareScreenViewModelTest : public Lumiva::Testing::NetworkTest {
 protected:
  // The base set-up comes first, then the model. The listener captures the fixture, so the model
  // is released in TearDown, while the notices vector still exists.
  void SetUp() override {
    NetworkTest::SetUp();
    model = std::make_shared<ShareScreenViewModel>();
    model->PropertyChanged().add([this](const auto&, const Platform::Runtime::PropertyChangedEventArgs& args) {
      notices.push_back(args.PropertyName());
    });
  }
  // The order matters: the gate opens first so a handler still blocked in Wait() can finish, then
  // the model goes, and the dispatcher drains what is queued before the base class tears down.
  void TearDown() override {
    gate.Open();
    model.reset();
    dispatcher->RunUntilIdle();
    NetworkTest::TearDown();
  }

  // A 40 × 30 picture, shared at `width` × `height`.
  void Picture(float width, float height) {
    const auto source = folders.Local() / "flattened.png";
    Lumiva::Testing::WriteBytes(source, Lumiva::Testing::EncodedGradient(40, 30, ImageFormat::Png));
    model->SourceImage(std::make_shared<Lumiva::IO::VFile>("flattened.png"));
    // The constructor gets the picture's own 40 × 30, and CurrentSize then sets the size to share
    // at. Because the two differ, a test can tell a scaled upload from the untouched source.
    model->ImageQuality(std::make_shared<LumivaPro::Models::ImageQuality>(LumivaPro::Editor::CanvasSize(40, 30)));
    model->ImageQuality()->CurrentSize = LumivaPro::Editor::CanvasSize(width, height);
  }

  void Reply(const std::string& path, int status, std::string body) {
    // Status and body are captured by value, since the handler runs on a later request, when the
    // arguments of this call are gone.
    server.Handle("POST", path, [status, body](const RecordedRequest&, httplib::Response& reply) {
      reply.status = status;
      reply.set_content(body, "application/json");
    });
  }

  // Files left in the temporary folder.
  std::size_t TemporaryFiles() const {
    std::size_t count = 0;
    std::error_code error;
    // The error_code overloads keep the walk from throwing. A temporary folder that does not exist
    // yields the end iterator at once and counts as zero files.
    for (std::filesystem::recursive_directory_iterator entry(folders.Temporary(), error), end; !error && entry != end;
         entry.increment(error))
      if (entry->is_regular_file()) ++count;
    return count;
  }

  Lumiva::Testing::AppFolders folders;
  Lumiva::Testing::HttpTestServer server;
  // Declared after the folders and the server because its initialiser reads both. It is optional
  // so that a test can drop it or point the model at another address midway.
  std::optional<Lumiva::Testing::BackendAt> backend{std::in_place, folders.Local(), server.BaseUrl() + "/"};
  Lumiva::Testing::Gate gate;
  std::shared_ptr<ShareScreenViewModel> model;
  std::vector<std::string> notices;
};

}  // namespace

// The setter edits the title itself, and does so even when the flag already has that value: rows
// four and five both pass true, and the second still gains a tag. Matching is case-sensitive, so
// "#FreeToEdit Sun" is tagged in front. Removal takes out the tag alone, which leaves both spaces
// in "a  b".
TEST_F(ShareScreenViewModelTest, FreeToEditTagsAndUntagsTheTitle) {
  struct Case {
    const char* name;
    std::string title;
    bool value;
    std::string expected;
  };
  const Case cases[] = {
      {"on", "Sunset", true, "#freetoeditSunset"},
      {"on again", "#freetoeditSunset", true, "#freetoeditSunset"},
      {"off", "#freetoeditSunset", false, "Sunset"},
      {"on, empty", "", true, "#freetoedit"},
      {"another letter case is no tag", "#FreeToEdit Sun", true, "#freetoedit#FreeToEdit Sun"},
      {"off removes every tag, nothing else", "a #freetoedit b#freetoedit", false, "a  b"},
      {"off without a tag", "Sunset", false, "Sunset"},
  };
  for (const auto& c : cases) {
    model->Title(c.title);
    model->IsFTE(c.value);
    EXPECT_EQ(model->Title(), c.expected) << c.name;
  }
}

TEST_F(ShareScreenViewModelTest, FreeToEditReadsFromPublicAndStickerAndTheirNoticesComeInOrder) {
  model->IsPublic(true);
  // IsPublic is raised on both sides of IsFTE, while IsSticker below is raised once, before it.
  // The vectors compare order as well as content.
  EXPECT_EQ(notices, (std::vector<std::string>{"IsPublic", "IsFTE", "IsPublic"}));
  EXPECT_FALSE(model->IsFTE()) << "the stored flag starts false";
  notices.clear();
  model->IsSticker(true);
  EXPECT_EQ(notices, (std::vector<std::string>{"IsSticker", "IsFTE"}));
  EXPECT_TRUE(model->IsFTE()) << "a public sticker is always free to edit";
  // Clearing the stored flag changes nothing here, because a public sticker reads as free to edit
  // whatever is stored. Going private then overrides the sticker rule.
  model->IsFTE(false);
  EXPECT_TRUE(model->IsFTE());
  model->IsPublic(false);
  EXPECT_FALSE(model->IsFTE()) << "a private upload never is";
}

TEST_F(ShareScreenViewModelTest, APhotoAndAStickerPostTheirPartsInOrderToTheirEndpoints) {
  Reply("/photos/add.json", 200, kSuccessReply);
  Reply("/stickers/add.json", 200, kSuccessReply);
  struct Case {
    bool sticker, isPublic;
    Inkor::ImageType type;
    const char* path;
    const char* typeField;
    const char* publicField;
    const char* extension;
    ImageFormat format;
  };
  const Case cases[] = {
      {false, false, Inkor::ImageType::Png, "/photos/add.json", "photo", "0", ".png", ImageFormat::Png},
      {true, true, Inkor::ImageType::Jpg, "/stickers/add.json", "sticker", "1", ".jpg", ImageFormat::Jpeg},
  };
  for (const auto& c : cases) {
    // The fractions tell truncation from rounding: 20.9 must give 20, where rounding would give
    // 21.
    Picture(20.9f, 15.2f);
    model->IsSticker(c.sticker);
    model->IsPublic(c.isPublic);
    model->ImageType(c.type);
    model->Title("#freetoeditSea");
    model->HiddenTags("WIN_Image,WIN_Text");
    EXPECT_TRUE(Await(model->Share())) << c.path;

    const auto requests = server.Requests();
    ASSERT_FALSE(requests.empty());
    // The server keeps its requests across rows, so the newest one belongs to this share.
    const auto& sent = requests.back();
    EXPECT_EQ(sent.Path, c.path);
    EXPECT_EQ(sent.Part("is_public")->Content, c.publicField);
    EXPECT_EQ(sent.Part("type")->Content, c.typeField);
    EXPECT_EQ(sent.Part("title")->Content, "#freetoeditSea") << "a private photo keeps its tag";
    EXPECT_EQ(sent.Part("keywords")->Content, "WIN_Image,WIN_Text");
    const auto* file = sent.Part("file");
    EXPECT_TRUE(file->FileName.ends_with(std::string("_uploadimage") + c.extension)) << file->FileName;
    const auto picture = Lumiva::Testing::Decode(std::span(
        reinterpret_cast<const std::uint8_t*>(file->Content.data()), file->Content.size()));
    EXPECT_EQ(picture.Format, c.format);
    EXPECT_EQ(picture.Width, 20u) << "each side truncated";
    EXPECT_EQ(picture.Height, 15u);
    EXPECT_EQ(TemporaryFiles(), 0u) << "the encoded copy is gone";
  }
}

TEST_F(ShareScreenViewModelTest, ThePartsGoInTheirOrderWithTheFileLastAtBothEndpoints) {
  // The order is checked on the unparsed body, which MultipartNames reads from the raw exchange.
  // Content-Length is computed from the body so that the client knows where the reply ends.
  Lumiva::Testing::RawHttpServer raw([](const Lumiva::Testing::RawExchange&) {
    const std::string body = kSuccessReply;
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
  });
  backend.reset();
  backend.emplace(folders.Local(), raw.BaseUrl() + "/");
  for (bool sticker : {false, true}) {
    Picture(10, 10);
    model->IsSticker(sticker);
    EXPECT_TRUE(Await(model->Share()));
    const auto requests = raw.Requests();
    ASSERT_FALSE(requests.empty());
    const auto& sent = requests.back();
    EXPECT_TRUE(sent.Head.starts_with(sticker ? "POST /stickers/add.json" : "POST /photos/add.json")) << sent.Head;
    EXPECT_EQ(Lumiva::Testing::MultipartNames(sent.Body),
              (std::vector<std::string>{"is_public", "type", "title", "keywords", "file"}));
  }
}

TEST_F(ShareScreenViewModelTest, TheUploadNameCountsSecondsSince2000) {
  const std::string name = model->UploadName();
  const auto seconds = std::stoll(name.substr(0, name.find('_')));
  // 2026 is more than 26 years after 2000.
  EXPECT_GT(seconds, 26LL * 365 * 24 * 3600);
  // The rest of the name starts at that same underscore. No image type was set, so the extension
  // is the default one.
  EXPECT_EQ(name.substr(name.find('_')), "_uploadimage.png");
}

TEST_F(ShareScreenViewModelTest, ASideBelowOnePixelIsSentAsOne) {
  Reply("/photos/add.json", 200, kSuccessReply);
  // 0.4 would truncate to 0, an empty picture, so the width is raised to 1, while 3.0 stays 3.
  Picture(0.4f, 3.0f);
  EXPECT_TRUE(Await(model->Share()));
  const auto requests = server.Requests();
  const auto* file = requests.back().Part("file");
  const auto picture = Lumiva::Testing::Decode(
      std::span(reinterpret_cast<const std::uint8_t*>(file->Content.data()), file->Content.size()));
  EXPECT_EQ(picture.Width, 1u);
  EXPECT_EQ(picture.Height, 3u);
}

// A refusal gives false, not an exception, whether it shows in the JSON status, in the HTTP status
// or as a body that is not JSON. IsSharing must drop back each time, or the next row's share would
// be refused as a second one.
TEST_F(ShareScreenViewModelTest, AServerThatRefusesTheUploadIsAFailureAndLeavesNoFile) {
  struct Case {
    const char* name;
    int status;
    const char* body;
  };
  const Case cases[] = {
      {"status error", 200, R"({"status":"error","message":"no"})"},
      {"not found", 404, R"({"status":"error"})"},
      {"unreadable", 200, "<html>"},
  };
  for (const auto& c : cases) {
    Reply("/photos/add.json", c.status, c.body);
    Picture(10, 10);
    EXPECT_FALSE(Await(model->Share())) << c.name;
    EXPECT_EQ(TemporaryFiles(), 0u) << c.name;
    EXPECT_FALSE(model->IsSharing());
  }
}

TEST_F(ShareScreenViewModelTest, SendAndEncodeFailuresPropagateAndLeaveNoFile) {
  Picture(10, 10);
  backend.reset();
  // A loopback port where no server is expected, so the connection itself fails. Unlike a refusal
  // by the server, this reaches the caller as an exception.
  backend.emplace(folders.Local(), "http://127.0.0.1:1/");
  EXPECT_ANY_THROW(Await(model->Share()));
  EXPECT_EQ(TemporaryFiles(), 0u);

  const auto broken = folders.Local() / "broken.png";
  // These three bytes are no picture, so there is nothing to decode and re-encode.
  Lumiva::Testing::WriteBytes(broken, std::vector<std::uint8_t>{'n', 'o', 't'});
  model->SourceImage(std::make_shared<Lumiva::IO::VFile>("broken.png"));
  EXPECT_ANY_THROW(Await(model->Share()));
  EXPECT_EQ(TemporaryFiles(), 0u);
  EXPECT_FALSE(model->IsSharing());
}

TEST_F(ShareScreenViewModelTest, ASecondShareWhileOneRunsIsRefused) {
  server.Handle("POST", "/photos/add.json", [this](const RecordedRequest&, httplib::Response& reply) {
    gate.Wait();
    reply.set_content(kSuccessReply, "application/json");
  });
  Picture(10, 10);
  // The first share is left unawaited, and the closed gate keeps its reply back, so it is still
  // running when the second is tried. Opening the gate before that check could let the first one
  // finish and the second succeed.
  auto first = model->Share();
  EXPECT_THROW(Await(model->Share()), Platform::Runtime::InvalidOperationException);
  gate.Open();
  EXPECT_TRUE(Await(first));
  // One request in total shows that the refused share never posted.
  EXPECT_EQ(server.CountRequests("/photos/add.json"), 1u);
}

TEST_F(ShareScreenViewModelTest, TheUsersPageIsTheSitesRootWithTheUserNameAsOneSegment) {
  Lumiva::Testing::LauncherRecording launcher;
  Lumiva::Testing::SignedIn user("u1", "K", "anna k/x");
  EXPECT_FALSE(model->UserUri()) << "no site is configured";
  // With no address to open, this call must do nothing. The launcher's final list proves it, as it
  // holds just the one entry from the later call.
  model->OpenUserWebPage();
  backend.reset();
  Lumiva::Testing::LocalConfig site(folders.Local(), R"({"Site": {"BaseUrl": "https://site.test"}})");
  ASSERT_TRUE(model->UserUri());
  // The space becomes %20 and the slash %2F. A bare slash would split the user name into two path
  // segments.
  EXPECT_EQ(model->UserUri()->ToString(), "https://site.test/anna%20k%2Fx");
  model->OpenUserWebPage();
  dispatcher->RunUntilIdle();
  EXPECT_EQ(launcher.Launched(), std::vector<std::string>{"https://site.test/anna%20k%2Fx"});
}
