/*
 * Runs the face collage and style transfer requests against a local HTTP server and checks what
 * reached it. The fixture points the service configuration at that server, scripts its replies and
 * replaces the sources of ids and random numbers, so that ids and draws can be predicted. A test
 * makes pictures in the local folder, awaits the requests, then reads the recorded traffic back
 * through Sent and UploadedSize. Calling UseService again moves the service during a test, which
 * is how transport failures are produced.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editor/document/ResourceContext.h"
#include "editor/workspace/ai/AIToolSources.h"
#include "editor/workspace/ai/CanvasEffectRequests.h"
#include "editor/workspace/ai/StyleTransferRequests.h"
#include "foundation/io/VFile.h"
#include "network/ai/AIRequestManager.h"
#include "platform/imaging/BitmapDecoder.h"
#include "platform/runtime/Exceptions.h"
#include "tests/network/NetworkTesting.h"
#include "tests/support/AppFolders.h"
#include "tests/support/FileText.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/Pictures.h"

using LumivaPro::Editor::AIToolSources;
using LumivaPro::Editor::CanvasEffectRequests;
using LumivaPro::Editor::CanvasMatchType;
using LumivaPro::Editor::StyleTransferRequests;
using Lumiva::Testing::RecordedRequest;
using Platform::Imaging::ImageFormat;

namespace {

constexpr const char* kAiToken = "T0k3n-for-tools";

// The AI service on 127.0.0.1 with every path the tools use, and the pictures its replies name.
class AIToolRequestsTest : public Lumiva::Testing::NetworkTest {
 protected:
  void SetUp() override {
    NetworkTest::SetUp();
    UseService(ai.BaseUrl());
    // An upload's path ends in its photo id.
    for (const char* path : {"/v2/photos/*", "/v2/face-landmarks/"}) {
      // An empty object is enough of an answer for the upload and the landmarks to succeed; the
      // tests look at what was sent to these paths.
      ai.Handle("*", path, [](const RecordedRequest&, httplib::Response& reply) { reply.set_content("{}", "application/json"); });
    }
    for (const char* path : {"/v2/face-collage/", "/v2/styleTransfer/"}) {
      ai.Handle("*", path, [this](const RecordedRequest&, httplib::Response& reply) {
        // The flag is read when a request arrives, so a test can let the upload succeed first and
        // make only the later collage or transfer fail.
        if (!answerWithResult) {
          reply.set_content(R"({"status":"failed","code":1,"message":"no face"})", "application/json");
          reply.status = 400;
          return;
        }
        // The result's address is on this same server, so fetching the picture stays local and is
        // recorded too. The four Metadata numbers are what FaceCollage returns beside the picture.
        reply.set_content(R"({"status":"success","code":0,"data":{"url":")" + ai.BaseUrl() +
                              R"(/result.png","Metadata":[10,20,300,200]}})",
                          "application/json");
      });
    }
    ai.Handle("GET", "/result.png", [](const RecordedRequest&, httplib::Response& reply) {
      const auto& png = Lumiva::Testing::EncodedGradient(30, 20, ImageFormat::Png);
      reply.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    // Scripted ids and numbers: ids count up, numbers are the upper bound of each draw.
    AIToolSources::Use(
        [this] {
          // Counting before formatting makes the first id end in 000000000001. The text is always
          // 36 characters for these small counts, which fits the buffer with its terminator.
          ++guids;
          char text[40];
          std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", guids);
          return Platform::Security::Guid::Parse(text);
        },
        [this](int low, int high) {
          // The bounds are kept so that a test can check the range and the order of the draws as
          // well as their results.
          draws.push_back({low, high});
          return high;
        });
  }
  void TearDown() override {
    // The scripted sources hold a pointer to this fixture, so they are taken out before it is
    // destroyed.
    AIToolSources::Use(nullptr, nullptr);
    config.reset();
    NetworkTest::TearDown();
  }

  // May be called several times in one test. The token stays the same and only the address
  // changes; requests already recorded by `ai` are kept.
  void UseService(const std::string& baseUrl) {
    config.reset();
    config.emplace(folders.Local(), R"({"AiService": {"BaseUrl": ")" + baseUrl + R"(", "GeneralToken": ")" +
                                        kAiToken + R"("}})");
  }
  // A picture of `width` × `height` in the local folder.
  std::shared_ptr<Lumiva::IO::VFile> Photo(const std::string& name, std::uint32_t width, std::uint32_t height,
                                           ImageFormat format = ImageFormat::Jpeg) {
    const auto& bytes = Lumiva::Testing::EncodedGradient(width, height, format);
    Lumiva::Testing::WriteText(folders.Local() / name, std::string(bytes.begin(), bytes.end()));
    return std::make_shared<Lumiva::IO::VFile>(name);
  }
  // Matches by the start of the path, so "/v2/photos/" finds an upload whatever photo id ends it.
  // The requests keep the order in which the server lists them.
  std::vector<RecordedRequest> Sent(const std::string& path) const {
    std::vector<RecordedRequest> found;
    for (const auto& request : ai.Requests())
      if (request.Path.rfind(path, 0) == 0) found.push_back(request);
    return found;
  }
  // Measures the picture that was really sent by decoding the "image" part of the upload. Without
  // such a part the result is 0 by 0, which fails the comparison and avoids a null dereference.
  static std::pair<std::uint32_t, std::uint32_t> UploadedSize(const RecordedRequest& upload) {
    const auto* part = upload.Part("image");
    if (!part) return {0, 0};
    auto decoder = Platform::Imaging::BitmapDecoder::Create(
        std::span(reinterpret_cast<const std::uint8_t*>(part->Content.data()), part->Content.size()));
    return {decoder.PixelWidth(), decoder.PixelHeight()};
  }

  Lumiva::Testing::HttpTestServer ai;
  Lumiva::Testing::AppFolders folders;
  // Optional so that a test can replace the configuration while the server and the folders live
  // on.
  std::optional<Lumiva::Testing::LocalConfig> config;
  std::shared_ptr<LumivaPro::Network::AIRequestManager> manager = std::make_shared<LumivaPro::Network::AIRequestManager>();
  int guids = 0;
  // The low and high bound of each scripted draw, in the order they were asked for.
  std::vector<std::pair<int, int>> draws;
  bool answerWithResult = true;
};

// The longer side comes down to 1024 and the other follows by the same scale with its fraction
// dropped: 2000 * 1024 / 3000 is 682.67, sent as 682. A photo whose longer side is exactly 1024 is
// left alone, with a scale of 1.
TEST_F(AIToolRequestsTest, PhotosAboveTheLimitAreUploadedShrunkToIt) {
  struct Case {
    std::uint32_t width, height;
    std::pair<std::uint32_t, std::uint32_t> uploaded;
    float scale;
  };
  for (const auto& [width, height, uploaded, scale] :
       {Case{3000, 2000, {1024, 682}, 1024.0F / 3000.0F}, Case{2000, 3000, {682, 1024}, 1024.0F / 3000.0F},
        Case{1024, 800, {1024, 800}, 1.0F}}) {
    // Each case needs an object of its own, because one that has uploaded its photo does not
    // upload again.
    CanvasEffectRequests requests(manager);
    // The server's record grows over all the cases, so the new upload is found by comparing counts
    // and taking the last one.
    const auto before = Sent("/v2/photos/").size();
    Await(requests.UploadAndLandmarks(Photo("p.jpg", width, height), {}));
    const auto uploads = Sent("/v2/photos/");
    ASSERT_EQ(uploads.size(), before + 1);
    EXPECT_EQ(UploadedSize(uploads.back()), uploaded) << width << " x " << height;
    EXPECT_EQ(requests.Scale(), scale);
    EXPECT_EQ(requests.ResizedWidth(), static_cast<std::int32_t>(uploaded.first));
    EXPECT_TRUE(requests.Uploaded());
  }
  EXPECT_NEAR(1024.0F / 3000.0F, 0.34133F, 1e-5F);
}

// One object serves two face parts of the same photo, as in one visit to the tool. The upload and
// the landmarks request happen once and the two collages share their id.
TEST_F(AIToolRequestsTest, OneUploadPerVisitAndEachCollageNamesItsLandmarksWithScriptedChoices) {
  CanvasEffectRequests requests(manager);
  auto photo = Photo("face.jpg", 3000, 2000);
  for (auto part : {CanvasMatchType::half_face_left, CanvasMatchType::nose}) {
    // Asked for before each collage. The second call has to find the photo already uploaded and
    // send nothing, which the counts below confirm.
    Await(requests.UploadAndLandmarks(photo, {}));
    auto collage = Await(requests.FaceCollage(part, {}));
    ASSERT_NE(collage.first, nullptr);
    EXPECT_EQ(collage.second, (std::vector<std::int32_t>{10, 20, 300, 200}));
  }
  ASSERT_EQ(Sent("/v2/photos/").size(), 1u);
  const auto landmarks = Sent("/v2/face-landmarks/");
  ASSERT_EQ(landmarks.size(), 1u);
  EXPECT_EQ(landmarks[0].Method, "GET");
  const auto photoId = landmarks[0].Field("photo_id");
  ASSERT_TRUE(photoId);
  EXPECT_EQ(*photoId, "00000000-0000-4000-8000-000000000001") << "the first id is the photo's";

  const auto collages = Sent("/v2/face-collage/");
  ASSERT_EQ(collages.size(), 2u);
  for (const auto& collage : collages) {
    EXPECT_EQ(collage.Method, "POST");
    // The list is compared in order, so moving a query key fails the test just as dropping one
    // does.
    EXPECT_EQ(collage.QueryKeys(), (std::vector<std::string>{"landmarks_id", "width", "height", "warp_inplace", "categories",
                                                       "match_type", "random_factor", "template", "collage_mask"}));
    // The landmarks are named by the photo's own id, the one the landmarks request carried as
    // photo_id.
    EXPECT_EQ(collage.Field("landmarks_id"), photoId);
    EXPECT_EQ(collage.Field("width"), "1024");
    EXPECT_EQ(collage.Field("height"), "682");
    EXPECT_EQ(collage.Field("warp_inplace"), "true");
    EXPECT_EQ(collage.Field("categories"), "renaissance") << "the highest drawn category; rococo is never drawn";
    EXPECT_EQ(collage.Field("random_factor"), "6");
    EXPECT_EQ(collage.Field("template"), "2");
    EXPECT_EQ(collage.Field("collage_mask"), "17");
  }
  EXPECT_EQ(collages[0].Field("match_type"), "half_face_left");
  EXPECT_EQ(collages[1].Field("match_type"), "nose");
  // Each collage draws four times: the category from 0 to 4, then random_factor, template and
  // collage_mask. As the script returns the upper bound, these become 6, 2 and 17 in the query.
  // Two collages make eight draws.
  EXPECT_EQ(draws, (std::vector<std::pair<int, int>>{{0, 4}, {0, 6}, {0, 2}, {0, 17}, {0, 4}, {0, 6}, {0, 2}, {0, 17}}));

  // Every request went under an id of its own, signed with the general token.
  std::set<std::string> sids;
  for (const auto& request : ai.Requests()) {
    // The picture download is left out; the id and token checks apply to the service's own paths.
    if (request.Path == "/result.png") continue;
    auto sid = request.Header("sid");
    ASSERT_TRUE(sid) << request.Path;
    EXPECT_TRUE(sids.insert(*sid).second) << "repeated request id " << *sid;
    // A missing header becomes an empty string, which does not start with "Bearer " and so fails
    // the check.
    EXPECT_EQ(request.Header("Authorization").value_or("").rfind("Bearer ", 0), 0u);
  }
  // One upload, one landmarks request and two collages.
  EXPECT_EQ(sids.size(), 4u);
}

TEST_F(AIToolRequestsTest, AFailedUploadStartsOverWithANewIdAndASmallerPhotoAfterItHasScaleOne) {
  CanvasEffectRequests requests(manager);
  {
    // Nothing listens there: the upload fails in transport.
    Lumiva::Testing::HttpTestServer closed;
    // The address has to be read while the server exists. It is destroyed at the end of the block,
    // while the configuration goes on naming it.
    const std::string address = closed.BaseUrl();
    UseService(address + "/gone");
  }
  EXPECT_ANY_THROW(Await(requests.UploadAndLandmarks(Photo("big.jpg", 3000, 2000), {})));
  EXPECT_FALSE(requests.Uploaded());
  // Kept as a copy, because the next upload gives the object a new id.
  const std::string failedId = requests.PhotoId();

  UseService(ai.BaseUrl());
  // The first photo called for a scale of 1024 / 3000 and this one is within the limit, so a scale
  // left over from the failed try would show up as a value other than 1.
  Await(requests.UploadAndLandmarks(Photo("small.jpg", 1024, 800), {}));
  EXPECT_TRUE(requests.Uploaded());
  EXPECT_NE(requests.PhotoId(), failedId);
  EXPECT_EQ(requests.Scale(), 1.0F) << "the smaller photo is placed at its own size";
  const auto uploads = Sent("/v2/photos/");
  // The failed try went to the other address, so this server has seen only the second photo.
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(UploadedSize(uploads[0]), (std::pair<std::uint32_t, std::uint32_t>{1024, 800}));
}

TEST_F(AIToolRequestsTest, FaceCollageWithoutAResultFailsAndBadFacePartsFailBeforeAnything) {
  CanvasEffectRequests requests(manager);
  Await(requests.UploadAndLandmarks(Photo("face.jpg", 800, 600), {}));
  // Switched only after the upload, so the failure comes from the collage's reply, a status 400
  // without a picture address.
  answerWithResult = false;
  EXPECT_THROW(Await(requests.FaceCollage(CanvasMatchType::eyes, {})), Platform::Runtime::InvalidOperationException);

  // The face part arrives as a float and need not be a whole number: 3.9 is accepted.
  EXPECT_EQ(CanvasEffectRequests::MatchTypeOf(3.9F), CanvasMatchType::eyes);
  EXPECT_EQ(CanvasEffectRequests::MatchTypeOf(0.0F), CanvasMatchType::half_face_left);
  // Besides values just outside the range, this takes NaN and 1e30. Converting either to an
  // integer is undefined in C++, so the range has to be checked before the conversion.
  for (float bad : {7.0F, 5.0F, -1.0F, std::numeric_limits<float>::quiet_NaN(), 1e30F}) {
    EXPECT_THROW(CanvasEffectRequests::MatchTypeOf(bad), Platform::Runtime::ArgumentException) << bad;
  }
}

TEST_F(AIToolRequestsTest, AnEmptyTokenSendsNothing) {
  config.reset();
  // Built by hand because UseService always fills in a token. The address is a working one, so an
  // empty record means the call failed before anything was sent.
  config.emplace(folders.Local(), R"({"AiService": {"BaseUrl": ")" + ai.BaseUrl() + R"(", "GeneralToken": ""}})");
  CanvasEffectRequests requests(manager);
  EXPECT_ANY_THROW(Await(requests.UploadAndLandmarks(Photo("face.jpg", 800, 600), {})));
  EXPECT_TRUE(ai.Requests().empty());
}

// Uses the same server and scripted sources, and adds the item that a style selection is made
// from.
class StyleTransferRequestsTest : public AIToolRequestsTest {
 protected:
  // The item's fields carry things their names do not tell: SvgPath holds the id the photo is
  // uploaded under, sent as original_photo_id, and AdditionalInfo holds the address of the style's
  // picture, sent as style_photo_url.
  std::shared_ptr<Lumiva::EditorStartedContext::ResourceItems::ResourceContext> Item(
      std::shared_ptr<Lumiva::IO::VFile> photo, std::optional<std::string> text = std::nullopt) {
    auto item = std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>();
    item->ItemVFile = std::move(photo);
    item->SvgPath = "visit-photo-id";
    item->AdditionalInfo = "https://styles.example/wave.jpg";
    item->Text = std::move(text);
    return item;
  }
};

TEST_F(StyleTransferRequestsTest, ThePhotoGoesOnceShrunkOnACopyAndEachStyleNamesIt) {
  StyleTransferRequests requests(manager);
  auto photo = Photo("mine.png", 2000, 2000, ImageFormat::Png);
  // Read before the first selection, since shrinking 2000 by 2000 to 1024 by 1024 must happen on a
  // copy and leave these bytes as they were.
  const auto original = Lumiva::Testing::ReadBytes(folders.Local() / "mine.png");
  auto catalogueStyle = Item(photo);

  EXPECT_NE(Await(requests.GetStyleEffect(*catalogueStyle, {})), nullptr);
  // The second selection uses the same object and photo, so it adds a transfer but no upload.
  EXPECT_NE(Await(requests.GetStyleEffect(*catalogueStyle, {})), nullptr);
  const auto uploads = Sent("/v2/photos/");
  ASSERT_EQ(uploads.size(), 1u) << "one upload for the visit";
  EXPECT_EQ(UploadedSize(uploads[0]), (std::pair<std::uint32_t, std::uint32_t>{1024, 1024}));
  EXPECT_EQ(Lumiva::Testing::ReadBytes(folders.Local() / "mine.png"), original) << "the user's photo is never rewritten";

  const auto transfers = Sent("/v2/styleTransfer/");
  ASSERT_EQ(transfers.size(), 2u);
  for (const auto& transfer : transfers) {
    EXPECT_EQ(transfer.QueryKeys(), (std::vector<std::string>{"original_photo_id", "style_photo_url", "skip_upsample"}));
    EXPECT_EQ(transfer.Field("original_photo_id"), "visit-photo-id");
    EXPECT_EQ(transfer.Field("style_photo_url"), "https://styles.example/wave.jpg");
    EXPECT_EQ(transfer.Field("skip_upsample"), "false");
  }
}

TEST_F(StyleTransferRequestsTest, MyStyleUploadsThePictureUnderAStyleIdAndTheNextCatalogueStyleUsesItsAddress) {
  StyleTransferRequests requests(manager);
  auto photo = Photo("small.jpg", 800, 600);
  // The text MyStyle makes the request name an uploaded picture, taken from EffectVfile. The item
  // still has an address in AdditionalInfo, but the query then leaves style_photo_url out.
  auto mine = Item(photo, StyleTransferRequests::MyStyle);
  mine->EffectVfile = Photo("style.jpg", 640, 480);
  Await(requests.GetStyleEffect(*mine, {}));
  EXPECT_FALSE(requests.StyleUploaded()) << "cleared when the selection ends";
  // The photo is already with the service, so the two uploads in total are the photo and the style
  // picture, in that order.
  Await(requests.GetStyleEffect(*Item(photo), {}));

  const auto uploads = Sent("/v2/photos/");
  ASSERT_EQ(uploads.size(), 2u);
  EXPECT_EQ(UploadedSize(uploads[0]), (std::pair<std::uint32_t, std::uint32_t>{800, 600}) ) << "a small photo goes at its size";
  const auto transfers = Sent("/v2/styleTransfer/");
  ASSERT_EQ(transfers.size(), 2u);
  EXPECT_EQ(transfers[0].QueryKeys(), (std::vector<std::string>{"original_photo_id", "style_photo_id", "skip_upsample"}));
  // The style id is the second id of the selection; the picture went up under it.
  EXPECT_EQ(transfers[0].Field("style_photo_id"), "00000000-0000-4000-8000-000000000002");
  EXPECT_EQ(uploads[1].Part("image")->FileName, "00000000-0000-4000-8000-000000000002");
  EXPECT_EQ(transfers[1].QueryKeys(), (std::vector<std::string>{"original_photo_id", "style_photo_url", "skip_upsample"}));
}

TEST_F(StyleTransferRequestsTest, AFailedFirstUploadIsRetriedAndNoStyledImageIsAClearError) {
  StyleTransferRequests requests(manager);
  auto photo = Photo("small.jpg", 800, 600);
  {
    Lumiva::Testing::HttpTestServer closed;
    UseService(closed.BaseUrl() + "/gone");
  }
  EXPECT_ANY_THROW(Await(requests.GetStyleEffect(*Item(photo), {})));
  // With no resized photo kept, the next selection starts with an upload again.
  EXPECT_EQ(requests.ResizedPhoto(), nullptr) << "a photo the service never got is not kept as uploaded";
  UseService(ai.BaseUrl());
  answerWithResult = false;
  // This time the upload succeeds and the transfer is answered with status 400. The error
  // therefore concerns the styled image, and the uploaded photo stays kept.
  EXPECT_THROW(Await(requests.GetStyleEffect(*Item(photo), {})), Platform::Runtime::InvalidOperationException);
  EXPECT_EQ(Sent("/v2/photos/").size(), 1u) << "retried at the next selection";
  EXPECT_NE(requests.ResizedPhoto(), nullptr);
}

}  // namespace
