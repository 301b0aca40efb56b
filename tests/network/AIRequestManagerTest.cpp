/*
 * Drives the AI request manager against local servers and checks both what goes out and what comes
 * back. A fake service records each request raw and answers by path, a second server hands out the
 * result picture, and a third stands for a foreign host. A test sets the replies, builds a signed
 * controller, awaits the manager's task and then reads the recorded requests. Settings come from a
 * configuration that the fixture writes and that a test may replace, so a controller must be built
 * after the configuration it is to use. Teardown searches the log for the secrets and signatures
 * of the whole test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "NetworkTesting.h"
#include "foundation/LumivaConst.h"
#include "network/ai/AIRequestManager.h"
#include "network/requests/LumivaRequestConnection.h"
#include "network/requests/LumivaRequestUrlConstructor.h"
#include "platform/runtime/Exceptions.h"
#include "platform/security/Guid.h"
#include "platform/security/Hasher.h"
#include "platform/storage/AppConfig.h"
#include "platform/storage/MemoryStream.h"
#include "platform/threading/CancellationToken.h"
#include "shell/ServiceLocator.h"
#include "tests/shell/FakeLogService.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/FileText.h"
#include "tests/support/Gate.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/Pictures.h"
#include "tests/support/RawHttpServer.h"

using namespace LumivaPro::Network;
using Lumiva::LumivaConst;
using Lumiva::Testing::Gate;
using Lumiva::Testing::RawExchange;
using Lumiva::Testing::RecordedRequest;
using Platform::Security::HashAlgorithm;
using Platform::Security::Hasher;
using File = AIRequestManager::File;
using Controller = AIRequestManager::Controller;

namespace {

// The three words differ, so a signature made with the wrong one gives another hash. Teardown and
// the failure test also search for them as text, so they must not occur by chance in a log line or
// an error message.
constexpr const char* Token = "T0k3nAbCd9";
constexpr const char* MagicWord = "MAGIC";
constexpr const char* MattingWord = "MATTE";

// One request as the fake AI service read it off the wire.
struct WireRequest {
  std::string Method;
  std::string Path;
  std::string Query;
  std::vector<std::pair<std::string, std::string>> Headers;
  std::string Body;

  // Gives the first header of that name, compared by the platform's own rule for header names. A
  // missing header gives nullopt, which the tests tell apart from a header that is present but
  // empty.
  std::optional<std::string> Header(std::string_view name) const {
    for (const auto& [key, value] : Headers)
      if (Platform::Net::HttpHeaders::SameName(key, name)) return value;
    return std::nullopt;
  }
  // The boundary of a multipart body; empty when the request has none.
  std::string Boundary() const {
    auto type = Header("Content-Type").value_or("");
    const std::string prefix = "multipart/form-data; boundary=";
    // The prefix must match exactly, and all that follows it is the boundary:
    // "multipart/form-data; boundary=abc" gives "abc". A request without a Content-Type takes the
    // same path as one with another type and gives an empty string.
    return type.rfind(prefix, 0) == 0 ? type.substr(prefix.size()) : std::string();
  }
};

WireRequest Parse(const RawExchange& exchange) {
  WireRequest request;
  std::size_t lineEnd = exchange.Head.find("\r\n");
  std::string line = exchange.Head.substr(0, lineEnd);
  auto space = line.find(' ');
  request.Method = line.substr(0, space);
  // The target lies between the first and the last space of the request line. For "POST
  // /sketch/7?a=1 HTTP/1.1" these are at 4 and 18, so 13 characters are taken; the path becomes
  // "/sketch/7" and the query "a=1", both left percent-encoded as they arrived.
  std::string target = line.substr(space + 1, line.rfind(' ') - space - 1);
  auto question = target.find('?');
  request.Path = target.substr(0, question);
  if (question != std::string::npos) request.Query = target.substr(question + 1);
  // Each pass starts two characters after the last line break, past its CR and LF. When no further
  // break is found the rest of the head is read as the last field and the loop ends. An empty line
  // has no colon and is skipped.
  while (lineEnd != std::string::npos) {
    std::size_t start = lineEnd + 2;
    lineEnd = exchange.Head.find("\r\n", start);
    std::string field = exchange.Head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
    auto colon = field.find(':');
    if (colon == std::string::npos) continue;
    auto value = field.substr(colon + 1);
    // Drops the spaces after the colon. For a value that is empty or all spaces the search gives
    // npos, and the erase then clears the whole string.
    value.erase(0, value.find_first_not_of(' '));
    request.Headers.emplace_back(field.substr(0, colon), value);
  }
  request.Body = exchange.Body;
  return request;
}

// The length is the body's size in bytes, so a body may hold anything. Text passed as extra must
// end in its own CRLF, because the CRLF added after it is the blank line that closes the head.
std::string Reply(int status, const std::string& body, const std::string& extra = "") {
  return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n" + extra + "\r\n" + body;
}

// The AI service on 127.0.0.1: answers by path from replies the test sets (200 and an empty
// object unless told), and can hold a reply until a gate opens.
class FakeAiService {
 public:
  using Responder = std::function<std::string(const WireRequest&)>;

  FakeAiService()
      : server_([this](const RawExchange& exchange) {
          auto request = Parse(exchange);
          Responder answer;
          {
            // The responder is copied out under the lock and called after it is released. A test
            // can therefore set another answer while a reply is being held, and a slow responder
            // does not block other requests.
            std::lock_guard lock(mutex_);
            auto found = answers_.find(request.Path);
            if (found != answers_.end()) answer = found->second;
          }
          if (holding_) {
            // Set before the wait, so that a test which sees Held() knows the request has arrived
            // and its reply has not gone out. The responder is looked up before the wait, so an
            // answer set while the reply is held does not change it.
            held_ = true;
            gate.Wait();
          }
          return answer ? answer(request) : Reply(200, "{}");
        }) {}

  std::string BaseUrl() const { return server_.BaseUrl(); }
  void Answer(const std::string& path, Responder answer) {
    std::lock_guard lock(mutex_);
    answers_[path] = std::move(answer);
  }
  std::vector<WireRequest> Requests() const {
    std::vector<WireRequest> requests;
    // Parsed anew from the server's record on each call, so the result is a snapshot and does not
    // grow with later requests. Nothing clears the record; tests that send several times compare
    // against an earlier count.
    for (const auto& exchange : server_.Requests()) requests.push_back(Parse(exchange));
    return requests;
  }
  std::size_t Count(const std::string& path) const {
    std::size_t count = 0;
    // The comparison adds 0 or 1. The path is compared without its query and without decoding.
    for (const auto& request : Requests()) count += request.Path == path;
    return count;
  }
  // Nothing clears the flag again: once a test has held a reply, later requests get through only
  // because the gate has been opened.
  void HoldReplies() { holding_ = true; }
  bool Held() const { return held_; }

  Gate gate;

 private:
  std::mutex mutex_;
  std::map<std::string, Responder> answers_;
  std::atomic<bool> holding_{false};
  std::atomic<bool> held_{false};
  // Declared last on purpose: the handler uses the mutex, the answers and the flags, so they must
  // exist before the server starts and must outlive it when the members are destroyed in reverse
  // order.
  Lumiva::Testing::RawHttpServer server_;
};

std::string Md5(const std::string& text) { return Hasher::ComputeHex(HashAlgorithm::Md5, text); }
std::string Sha256(const std::string& text) { return Hasher::ComputeHex(HashAlgorithm::Sha256, text); }
std::string NewId() { return Platform::Security::Guid::NewGuid().ToString(); }

// Awaits a task with a result and drops the result, so that calls of different result types fit
// one table of Task<void>. A failure passes through to whoever awaits this task. The task is taken
// by value and so lives in the coroutine's own frame.
template <class T>
Platform::Threading::Task<void> Finished(Platform::Threading::Task<T> task) {
  co_await task;
}

// Holds the servers, the configuration and a manager of its own for each test, so that no cached
// effect carries over from one test to the next. The helpers build controllers for the two ways of
// signing and the exact bodies expected on the wire.
class AIRequestManagerTest : public Lumiva::Testing::NetworkTest {
 protected:
  void SetUp() override {
    NetworkTest::SetUp();
    Configure(Token, MagicWord, MattingWord);
    photo = std::make_shared<Lumiva::IO::VFile>("photo.jpg");
    // The photo is written under the local folder with the name its VFile was given; the
    // missing-image cases use names that nothing writes.
    Lumiva::Testing::WriteText(folders.Local() / "photo.jpg", PhotoBytes);
    images.Handle("GET", "/result.png", [this](const RecordedRequest&, httplib::Response& reply) {
      if (holdImages) {
        imageHeld = true;
        imageGate.Wait();
      }
      const auto& png = Lumiva::Testing::EncodedGradient(6, 4, Platform::Imaging::ImageFormat::Png);
      reply.set_content(std::string(png.begin(), png.end()), "image/png");
    });
  }

  void TearDown() override {
    // A test that stops halfway can leave a handler waiting. Both gates are opened first, so that
    // the handlers can return before the servers are destroyed.
    ai.gate.Open();
    imageGate.Open();
    // No secret and no signature ever reaches the log.
    std::vector<std::string> secrets = {Token, MagicWord, MattingWord};
    // The signatures are taken from the requests that were really sent, so values made from ids
    // that exist only inside a test are covered too. Each is searched for whole, Authorization
    // with its "Bearer " in front.
    for (const auto& request : ai.Requests()) {
      for (const char* name : {"Authorization", "MagicToken", "SketchToken", "MattingToken"})
        if (auto value = request.Header(name)) secrets.push_back(*value);
    }
    for (const auto& record : log->records)
      for (const auto& secret : secrets) EXPECT_EQ(record.find(secret), std::string::npos) << record;
    config.reset();
    NetworkTest::TearDown();
  }

  // The backend shares the AI service's origin, so that a leaked "x-api-key" would show.
  void Configure(const std::string& token, const std::string& magic, const std::string& matting) {
    config.reset();
    // Replaces the configuration in force, so a test may call this again halfway. The values are
    // pasted into the JSON without escaping and must hold no quote or backslash. An empty value
    // stays in the file as an empty string.
    config.emplace(folders.Local(), R"({"Backend": {"BaseUrl": ")" + ai.BaseUrl() + R"(/api/v1/"},
                                       "AiService": {"BaseUrl": ")" + ai.BaseUrl() + R"(", "GeneralToken": ")" +
                                        token + R"(", "MagicKey": ")" + magic + R"(", "MattingKey": ")" + matting +
                                        R"("}})");
  }

  std::string ResultUrl() const { return images.BaseUrl() + "/result.png"; }
  std::string ResultReply() const { return R"({"status":"success","code":0,"data":{"url":")" + ResultUrl() + R"("}})"; }
  // Every path answers with the result address.
  void AnswerWithResult(const std::string& path) {
    // The body is built here and copied into the responder, which is kept by the service and runs
    // long after this call has returned.
    auto body = ResultReply();
    ai.Answer(path, [body](const WireRequest&) { return Reply(200, body); });
  }

  // For the features signed by photo: one header, whose value is the MD5 of the photo id followed
  // by the word. The word is an argument, so it is read from the configuration when the controller
  // is built, not when it sends.
  static Controller PhotoSigned(GetUrlDelegate url, const char* header, std::string word) {
    return std::make_shared<AIRequestController>(LumivaRequestUrlConstructor::GetAIBaseUrl, std::move(url), header,
                                                 std::move(word));
  }
  // For the features signed by session: the sid goes out as it is, next to a bearer value hashed
  // from the sid and the general token. The properties given here become the query, in the order
  // they are listed.
  static Controller SidSigned(GetUrlDelegate url, const std::string& sid,
                              std::initializer_list<RequestPropertyMap::Entry> properties) {
    auto controller = std::make_shared<AIRequestController>(LumivaRequestUrlConstructor::GetAIBaseUrl, std::move(url),
                                                            LumivaConst::GeneralToken(), LumivaConst::GeneralKey, sid);
    controller->RequestProperties(std::make_shared<RequestPropertyMap>(properties));
    return controller;
  }
  static Controller Magic() {
    return PhotoSigned(LumivaRequestUrlConstructor::GetMagicUrl, LumivaConst::MagicToken, LumivaConst::MagicKey());
  }

  // The expected file name is the photo id, not the name of the file on disk. The closing boundary
  // has two more dashes and its own line break, and the part carries no Content-Type; the
  // comparison is byte for byte.
  std::string ImagePartBody(const WireRequest& request, const std::string& photoId, const std::string& bytes) const {
    auto boundary = request.Boundary();
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"image\"; filename=\"" + photoId +
           "\"\r\n\r\n" + bytes + "\r\n--" + boundary + "--\r\n";
  }
  // A request without an image still has one part, with no headers and no content. After the
  // opening boundary line come the blank line that ends the part's headers and the line break that
  // belongs to the closing boundary.
  static std::string EmptyPartBody(const WireRequest& request) {
    auto boundary = request.Boundary();
    return "--" + boundary + "\r\n\r\n\r\n--" + boundary + "--\r\n";
  }

  // The length is given because the text holds a zero byte, at which a plain C string would end: 2
  // bytes, "photo", CR LF, "--x", the zero and "y" make 14. The line that starts with two dashes
  // looks like the start of a boundary, so a body cut or escaped at either place would show.
  const std::string PhotoBytes = std::string("\xFF\xD8photo\r\n--x\0y", 14);
  Lumiva::Testing::AppFolders folders;
  std::optional<Lumiva::Testing::LocalConfig> config;
  FakeAiService ai;
  Lumiva::Testing::HttpTestServer images;
  // Has no handlers; it serves as the target of redirects, and its record shows whether anything
  // was sent there.
  Lumiva::Testing::HttpTestServer foreign;
  Gate imageGate;
  std::atomic<bool> holdImages{false};
  std::atomic<bool> imageHeld{false};
  AIRequestManager manager;
  File photo;
};

}  // namespace

// One row per feature: what goes on the wire, byte for byte where it matters.
TEST_F(AIRequestManagerTest, EveryFeatureSendsOneSignedRequestWithOnePart) {
  // A user with an API key is signed in so that there is a key to leak. The list of forbidden
  // headers below would catch it.
  Lumiva::Testing::SignedIn user("7", "user-api-key");
  const std::string id = NewId();
  const std::string sid = NewId();
  const std::string styleId = NewId();
  struct Row {
    std::string feature;
    std::function<void()> run;
    std::string path;
    std::string query;
    // The signature headers expected, with their values.
    std::vector<std::pair<std::string, std::string>> signature;
    bool image;
  };
  // The expected hash is worked out here from the id and the word, apart from the controller, so a
  // change in the order of the two parts fails the row.
  auto photoSignature = [&](const char* header, const char* word) {
    return std::vector<std::pair<std::string, std::string>>{{header, Md5(id + word)}};
  };
  const std::vector<std::pair<std::string, std::string>> sidSignature = {{"sid", sid},
                                                                          {"Authorization", "Bearer " + Sha256(sid + Token)}};
  // These rows download a result and need its address. The uploads and the landmarks have no entry
  // and get the default 200 with an empty object, which is enough for them.
  for (const auto* path : {"/effects/vivid/", "/sketch/", "/matting/"}) AnswerWithResult(path + id);
  for (const auto* path : {"/v2/styleTransfer/", "/v2/face-collage/"}) AnswerWithResult(path);

  std::vector<Row> rows = {
      {"magic upload",
       [&] {
         Await(manager.UploadPhoto(PhotoSigned(LumivaRequestUrlConstructor::GetPhotoForMagicUrl, LumivaConst::MagicToken,
                                               LumivaConst::MagicKey()),
                                   id, photo, {}));
       },
       "/photos/" + id, "", photoSignature("MagicToken", MagicWord), true},
      {"magic effect",
       [&] {
         auto controller = Magic();
         // A miss is more than a question: it also puts the effect's name and the photo id into
         // the controller's properties. The send needs both, which is why this row does not call
         // GetRequestProperties as the sketch does.
         ASSERT_EQ(manager.MagicCache(*controller, "vivid", id), nullptr);
         EXPECT_NE(Await(manager.AIGetPhoto(controller, photo, {}, "vivid")), nullptr);
       },
       "/effects/vivid/" + id, "", photoSignature("MagicToken", MagicWord), true},
      {"sketch",
       [&] {
         // The sketch and the cut-out share one word and differ in their header. A row that
         // checked only the hash would not notice the two headers being swapped.
         auto controller =
             PhotoSigned(LumivaRequestUrlConstructor::GetSketchUrl, LumivaConst::SketchToken, LumivaConst::MattingKey());
         AIRequestManager::GetRequestProperties(*controller, id);
         EXPECT_NE(Await(manager.AIGetPhoto(controller, photo, {})), nullptr);
       },
       "/sketch/" + id, "", photoSignature("SketchToken", MattingWord), true},
      {"person cut-out",
       [&] {
         auto controller = PhotoSigned(LumivaRequestUrlConstructor::GetMattingUrl, LumivaConst::MattingToken,
                                       LumivaConst::MattingKey());
         AIRequestManager::GetRequestProperties(*controller, id);
         EXPECT_NE(Await(manager.AIGetPhoto(controller, photo, {})), nullptr);
       },
       "/matting/" + id, "", photoSignature("MattingToken", MattingWord), true},
      {"tool upload",
       [&] {
         auto controller = SidSigned(LumivaRequestUrlConstructor::GetPhoto, sid, {});
         Await(manager.UploadPhoto(controller, id, photo, {}));
       },
       "/v2/photos/" + id, "", sidSignature, true},
      {"style transfer",
       [&] {
         auto controller = SidSigned(LumivaRequestConnection::GetStyleTransferItem, sid,
                                     {{"original_photo_id", id}, {"style_photo_id", styleId}, {"skip_upsample", "false"}});
         EXPECT_NE(Await(manager.GetStyleTransferPhoto(controller, {})), nullptr);
       },
       "/v2/styleTransfer/", "original_photo_id=" + id + "&style_photo_id=" + styleId + "&skip_upsample=false",
       sidSignature, false},
      {"face landmarks",
       [&] { Await(manager.GetFaceLandmarks(SidSigned(LumivaRequestConnection::GetFaceLandmarks, sid, {{"photo_id", id}}), {})); },
       "/v2/face-landmarks/", "photo_id=" + id, sidSignature, false},
      {"face collage",
       [&] {
         // Some values need encoding: the comma in "a,b" must arrive as "%2C" and the space in "t
         // 1" as "+". The order of the query is the order of this list.
         auto controller = SidSigned(LumivaRequestConnection::GetFaceCollage, sid,
                                     {{"landmarks_id", "L1"}, {"width", "640"}, {"height", "480"}, {"warp_inplace", "true"},
                                      {"categories", "a,b"}, {"match_type", "best"}, {"random_factor", "0.5"},
                                      {"template", "t 1"}, {"collage_mask", "m"}});
         EXPECT_TRUE(Await(manager.GetFaceCollage(controller, {})).has_value());
       },
       "/v2/face-collage/",
       "landmarks_id=L1&width=640&height=480&warp_inplace=true&categories=a%2Cb&match_type=best&random_factor=0.5&"
       "template=t+1&collage_mask=m",
       sidSignature, false},
  };

  const std::vector<std::string> signatureNames = {"sid", "Authorization", "MagicToken", "SketchToken", "MattingToken"};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.feature);
    // The server's record grows over all rows, so each row counts from here. A feature that sent a
    // second request, or none, stops the test before the wrong request is examined.
    auto before = ai.Requests().size();
    row.run();
    auto requests = ai.Requests();
    ASSERT_EQ(requests.size(), before + 1);
    const auto& request = requests.back();
    EXPECT_EQ(request.Method, "POST");
    EXPECT_EQ(request.Path, row.path);
    EXPECT_EQ(request.Query, row.query);
    for (const auto& name : signatureNames) {
      // Stays empty for a name the row does not list, and then equals only a missing header. Each
      // row thus proves that its own signature is there and that those of the other features are
      // not.
      std::optional<std::string> expected;
      for (const auto& [key, value] : row.signature)
        if (key == name) expected = value;
      EXPECT_EQ(request.Header(name), expected) << name;
    }
    for (const char* name : {"x-api-key", "user-agent", "app", "deviceid", "versioncode", "Country-Code", "platform",
                             "Cache-Control", "market"})
      EXPECT_FALSE(request.Header(name)) << name;
    // The boundary is different on each send, so it is checked for its form and then used to build
    // the expected body.
    EXPECT_TRUE(Platform::Security::Guid::TryParse(request.Boundary())) << request.Boundary();
    EXPECT_EQ(request.Body, row.image ? ImagePartBody(request, id, PhotoBytes) : EmptyPartBody(request));
  }
}

TEST_F(AIRequestManagerTest, WhatCannotBeSignedOrSentFailsBeforeAnythingGoesOut) {
  struct Row {
    std::string name;
    std::function<void()> arrange;
    // Builds the controller and starts the send. The words are read while the controller is built,
    // so this has to run after arrange has changed the configuration, and inside the try block.
    std::function<Platform::Threading::Task<void>()> act;
    std::string messagePart;
  };
  const std::string id = NewId();
  std::vector<Row> rows = {
      {"no sid property", [] {},
       [&] {
         auto controller = Magic();
         controller->RequestProperties(std::make_shared<RequestPropertyMap>(RequestPropertyMap{{"name", "x"}}));
         // The image is attached, so the sid is the one thing this request lacks.
         controller->PostImage({"image", Lumiva::Testing::StreamOf("bytes")});
         return Finished(controller->DoRequestAsync());
       },
       "sid"},
      {"empty magic word", [&] { Configure(Token, "", MattingWord); },
       [&] { return manager.UploadPhoto(Magic(), id, photo, {}); }, "AiService.MagicKey"},
      {"empty matting word", [&] { Configure(Token, MagicWord, ""); },
       [&] {
         auto controller =
             PhotoSigned(LumivaRequestUrlConstructor::GetSketchUrl, LumivaConst::SketchToken, LumivaConst::MattingKey());
         AIRequestManager::GetRequestProperties(*controller, id);
         return Finished(manager.AIGetPhoto(controller, photo, {}));
       },
       "AiService.MattingKey"},
      {"empty token", [&] { Configure("", MagicWord, MattingWord); },
       [&] {
         return manager.GetFaceLandmarks(SidSigned(LumivaRequestConnection::GetFaceLandmarks, NewId(), {{"photo_id", id}}),
                                         {});
       },
       "AiService.GeneralToken"},
      {"missing image", [] {},
       [&] { return manager.UploadPhoto(Magic(), id, std::make_shared<Lumiva::IO::VFile>("gone/none.jpg"), {}); },
       "none.jpg"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row starts from a complete configuration. Without this, the word emptied by one row
    // would still be missing in the next, which might then fail for the wrong reason.
    Configure(Token, MagicWord, MattingWord);
    row.arrange();
    try {
      Await(row.act());
      ADD_FAILURE() << "no failure";
    } catch (const Platform::Runtime::Exception& error) {
      // The message must name the setting or file at fault, so that a user can act on it, but must
      // not quote any of the configured words.
      EXPECT_NE(std::string(error.what()).find(row.messagePart), std::string::npos) << error.what();
      for (const char* secret : {Token, MagicWord, MattingWord})
        EXPECT_EQ(std::string(error.what()).find(secret), std::string::npos) << error.what();
    }
    // No row may send anything, so the record is still empty after each of them, not just after
    // the last.
    EXPECT_TRUE(ai.Requests().empty());
  }
  // Looking for a file in a folder that does not exist must not create the folder.
  EXPECT_FALSE(std::filesystem::exists(folders.Local() / "gone"));
}

TEST_F(AIRequestManagerTest, AGetCarriesNoBodyAndAnotherTypeSendsNothing) {
  const std::string id = NewId();
  auto controller = Magic();
  AIRequestManager::GetRequestProperties(*controller, id);
  // The address of an effect is made of the effect's name and the photo id; GetRequestProperties
  // has set only the id.
  controller->RequestProperties()->Add("name", "vivid");
  controller->PostImage({"image", Lumiva::Testing::StreamOf("bytes")});
  controller->RequestType(RequestType::Get);
  Await(controller->DoRequestAsync());
  ASSERT_EQ(ai.Requests().size(), 1u);
  EXPECT_EQ(ai.Requests()[0].Method, "GET");
  EXPECT_EQ(ai.Requests()[0].Body, "");
  EXPECT_FALSE(ai.Requests()[0].Header("Content-Type"));
  // Leaving out the body does not leave out the signature: it depends on the id and the word, not
  // on the image.
  EXPECT_EQ(ai.Requests()[0].Header("MagicToken"), Md5(id + MagicWord));

  // The cast gives a value other than the two the controller sends. The answer is null, not an
  // exception, and the count stays at 1.
  controller->RequestType(static_cast<RequestType>(2));
  EXPECT_EQ(Await(controller->DoRequestAsync()), nullptr);
  EXPECT_EQ(ai.Requests().size(), 1u);
}

TEST_F(AIRequestManagerTest, TheMagicCacheAnswersRepeatsOfOnePhotoOnly) {
  const std::string one = NewId();
  const std::string two = NewId();
  for (const auto& id : {one, two})
    for (const auto* effect : {"A", "B"}) AnswerWithResult(std::string("/effects/") + effect + "/" + id);
  // The explorer's flow: one upload per photo, then for each pick the cache or a request.
  Await(manager.UploadPhoto(PhotoSigned(LumivaRequestUrlConstructor::GetPhotoForMagicUrl, LumivaConst::MagicToken,
                                        LumivaConst::MagicKey()),
                            one, photo, {}));
  // Asks the cache first and sends only on a miss. A hit must leave the controller with its single
  // sid property, while a miss must leave exactly the name and the sid, ready for AIGetPhoto.
  auto pick = [&](const std::string& effect, const std::string& id) {
    auto controller = Magic();
    AIRequestManager::GetRequestProperties(*controller, id);
    if (auto cached = manager.MagicCache(*controller, effect, id)) {
      EXPECT_EQ(controller->RequestProperties()->Count(), 1u) << "left as it was";
      return cached;
    }
    EXPECT_EQ(*controller->RequestProperties(), (RequestPropertyMap{{"name", effect}, {"sid", id}}));
    return Await(manager.AIGetPhoto(controller, photo, {}, effect));
  };

  File firstA = pick("A", one);
  ASSERT_NE(firstA, nullptr);
  pick("B", one);
  // The same file object comes back, not an equal one, and the count for effect A below stays at
  // 1.
  EXPECT_EQ(pick("A", one), firstA);
  EXPECT_EQ(ai.Count("/photos/" + one), 1u);
  EXPECT_EQ(ai.Count("/effects/A/" + one), 1u);
  EXPECT_EQ(ai.Count("/effects/B/" + one), 1u);

  // Another photo drops the first photo's results.
  pick("B", two);
  // The cache holds results for one photo at a time. The pick for the second photo emptied it, so
  // A for the first photo is sent again and its count goes from 1 to 2.
  pick("A", one);
  EXPECT_EQ(ai.Count("/effects/A/" + one), 2u);

  // A result the image cache has trimmed is asked for again.
  std::filesystem::remove(pick("A", one)->FileFullPath());
  // The pick above was a hit and only gave the path to delete. An entry whose file is gone counts
  // as a miss, so this pick sends the third request.
  ASSERT_NE(pick("A", one), nullptr);
  EXPECT_EQ(ai.Count("/effects/A/" + one), 3u);
}

TEST_F(AIRequestManagerTest, ARepeatedEffectNameReplacesItsEntry) {
  const std::string id = NewId();
  int served = 0;
  std::mutex mutex;
  images.Handle("GET", "/second.png", [](const RecordedRequest&, httplib::Response& reply) {
    const auto& png = Lumiva::Testing::EncodedGradient(3, 3, Platform::Imaging::ImageFormat::Png);
    reply.set_content(std::string(png.begin(), png.end()), "image/png");
  });
  const std::string urls[] = {ResultUrl(), images.BaseUrl() + "/second.png"};
  // The replies alternate between the two addresses: the first request sees served at 0 and gets
  // the first picture, the second sees 1 and gets the other. The lock guards the counter, which is
  // touched while the server handles a request.
  ai.Answer("/effects/A/" + id, [&](const WireRequest&) {
    std::lock_guard lock(mutex);
    return Reply(200, R"({"status":"success","data":{"url":")" + urls[served++ % 2] + R"("}})");
  });
  // No upload and no cache miss comes before the sends here, so the cache is set to this photo by
  // hand.
  manager.ResetMagicCache(id);
  for (int round = 0; round < 2; ++round) {
    // Two picks of one effect in flight at once both come back with a result.
    auto controller = Magic();
    // The properties are set directly and the cache is not asked, so the second round sends
    // although A already has an entry. Each round is awaited before the next one starts.
    controller->RequestProperties(std::make_shared<RequestPropertyMap>(RequestPropertyMap{{"name", "A"}, {"sid", id}}));
    ASSERT_NE(Await(manager.AIGetPhoto(controller, photo, {}, std::string("A"))), nullptr) << round;
  }
  auto cached = manager.MagicCache(*Magic(), "A", id);
  ASSERT_NE(cached, nullptr);
  // The entry must be the one from the second reply; keeping the first would give the address of
  // the 6 by 4 picture.
  EXPECT_EQ(cached->SystemId(), urls[1]);
}

TEST_F(AIRequestManagerTest, RefusedRepliesGiveNoneAndRepliesWithoutAResultFailClearly) {
  const std::string id = NewId();
  // The refusal carries a result address on purpose: the status decides, and the address in a
  // refused reply must not be fetched.
  ai.Answer("/matting/" + id, [](const WireRequest&) {
    return Reply(500, R"({"status":"error","data":{"url":"http://127.0.0.1:1/x.png"}})");
  });
  ai.Answer("/v2/styleTransfer/", [](const WireRequest&) { return Reply(404, R"({"status":"error"})"); });
  ai.Answer("/v2/face-collage/", [](const WireRequest&) { return Reply(503, ""); });
  auto matting = [&] {
    auto controller =
        PhotoSigned(LumivaRequestUrlConstructor::GetMattingUrl, LumivaConst::MattingToken, LumivaConst::MattingKey());
    AIRequestManager::GetRequestProperties(*controller, id);
    return controller;
  };
  // A refused reply gives an empty result without an exception, and this holds for the three kinds
  // of call, whether the refusal has a body or not.
  EXPECT_EQ(Await(manager.AIGetPhoto(matting(), photo, {})), nullptr);
  EXPECT_EQ(Await(manager.GetStyleTransferPhoto(SidSigned(LumivaRequestConnection::GetStyleTransferItem, NewId(), {}), {})),
            nullptr);
  EXPECT_FALSE(Await(manager.GetFaceCollage(SidSigned(LumivaRequestConnection::GetFaceCollage, NewId(), {}), {})));

  // Replies with status 200 that hold no result are a different case: they throw, and the message
  // tells missing data from data without an address. An empty body counts as missing data.
  for (const auto& [body, message] : std::vector<std::pair<std::string, std::string>>{
           {R"({"status":"success","code":0})", "no data"},
           {R"({"status":"success","data":{"Metadata":[1]}})", "no result address"},
           {"", "no data"}}) {
    ai.Answer("/matting/" + id, [body](const WireRequest&) { return Reply(200, body); });
    try {
      Await(manager.AIGetPhoto(matting(), photo, {}));
      ADD_FAILURE() << body;
    } catch (const Platform::Runtime::InvalidOperationException& error) {
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
  }
}

TEST_F(AIRequestManagerTest, UploadAndLandmarkBodiesAreNeverReadButARefusalFails) {
  const std::string id = NewId();
  auto landmarks = [&] {
    return manager.GetFaceLandmarks(SidSigned(LumivaRequestConnection::GetFaceLandmarks, NewId(), {{"photo_id", id}}),
                                    {});
  };
  // The upload's path ends in the photo id.
  const std::string photos = "/v2/photos/" + id;
  auto upload = [&] { return manager.UploadPhoto(SidSigned(LumivaRequestUrlConstructor::GetPhoto, NewId(), {}), id, photo, {}); };
  // The body is not valid JSON, so an attempt to parse it would fail the call or leave a log
  // record; the checks below allow neither.
  for (const auto& path : {std::string("/v2/face-landmarks/"), photos})
    ai.Answer(path, [](const WireRequest&) { return Reply(200, "{not json"); });
  Await(landmarks());
  Await(upload());
  EXPECT_EQ(ai.Requests().size(), 2u);
  EXPECT_TRUE(log->records.empty());

  struct Row {
    std::string path;
    int status;
    std::function<Platform::Threading::Task<void>()> send;
  };
  // One path appears with two statuses; each row replaces the answer set by the row before it.
  for (const auto& row : std::vector<Row>{{"/v2/face-landmarks/", 500, landmarks},
                                          {"/v2/face-landmarks/", 404, landmarks},
                                          {photos, 500, upload},
                                          {photos, 404, upload}}) {
    SCOPED_TRACE(row.path + " " + std::to_string(row.status));
    const int status = row.status;
    ai.Answer(row.path, [status](const WireRequest&) { return Reply(status, "{not json"); });
    // The log keeps the records of earlier rows, so the count is taken before the send. A refusal
    // must add exactly one record.
    const auto logged = log->records.size();
    try {
      Await(row.send());
      ADD_FAILURE() << "no failure";
    } catch (const Platform::Runtime::HttpRequestException& error) {
      // The status must be there both as a number for code that decides by it and as text in the
      // message for whoever reads the log.
      EXPECT_EQ(error.StatusCode(), status);
      EXPECT_NE(std::string(error.what()).find(std::to_string(status)), std::string::npos) << error.what();
    }
    EXPECT_EQ(log->records.size(), logged + 1);
  }
}

TEST_F(AIRequestManagerTest, AFaceCollageGivesItsFileAndNumbersAndResultsComeFromTheImageCache) {
  const std::string body = R"({"status":"success","data":{"url":")" + ResultUrl() + R"(","Metadata":[3,-1,250]}})";
  ai.Answer("/v2/face-collage/", [body](const WireRequest&) { return Reply(200, body); });
  AnswerWithResult("/v2/styleTransfer/");
  auto collage = Await(manager.GetFaceCollage(SidSigned(LumivaRequestConnection::GetFaceCollage, NewId(), {}), {}));
  ASSERT_TRUE(collage);
  ASSERT_NE(collage->first, nullptr);
  // The numbers keep their order and sign, so the -1 must survive the conversion.
  EXPECT_EQ(collage->second, (std::vector<std::int32_t>{3, -1, 250}));
  EXPECT_EQ(collage->first->SystemId(), ResultUrl());
  EXPECT_EQ(Lumiva::Testing::ReadBytes(collage->first->FileFullPath()),
            Lumiva::Testing::EncodedGradient(6, 4, Platform::Imaging::ImageFormat::Png));

  // Another feature gets the same result address. The picture is known by that address, so it
  // comes from the image cache and the picture server still counts one request.
  auto again = Await(manager.GetStyleTransferPhoto(SidSigned(LumivaRequestConnection::GetStyleTransferItem, NewId(), {}), {}));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->SystemId(), ResultUrl());
  EXPECT_EQ(images.CountRequests("/result.png"), 1u);
}

TEST_F(AIRequestManagerTest, AnAttachedStreamIsSentFromItsStartOnEverySend) {
  const std::string id = NewId();
  AnswerWithResult("/sketch/" + id);
  auto controller =
      PhotoSigned(LumivaRequestUrlConstructor::GetSketchUrl, LumivaConst::SketchToken, LumivaConst::MattingKey());
  AIRequestManager::GetRequestProperties(*controller, id);
  auto stream = Lumiva::Testing::StreamOf("attached bytes");
  // Moves the stream to the "h" of "attached bytes". A send from the current position would carry
  // only "hed bytes".
  stream->Seek(5);
  controller->PostImage({"image", stream});
  // The image file does not exist: opening it would fail.
  auto missing = std::make_shared<Lumiva::IO::VFile>("missing.jpg");
  EXPECT_NE(Await(manager.AIGetPhoto(controller, missing, {})), nullptr);
  // The first send has read the stream to its end, so the second must go back to the start or its
  // image part would be empty.
  Await(controller->DoRequestAsync());
  auto requests = ai.Requests();
  ASSERT_EQ(requests.size(), 2u);
  for (const auto& request : requests) EXPECT_EQ(request.Body, ImagePartBody(request, id, "attached bytes"));
  EXPECT_FALSE(std::filesystem::exists(folders.Local() / "missing.jpg"));
}

TEST_F(AIRequestManagerTest, ACancellationDuringTheSendOrTheDownloadCancelsTheOperation) {
  const std::string id = NewId();
  AnswerWithResult("/sketch/" + id);
  auto sketch = [&] {
    auto controller =
        PhotoSigned(LumivaRequestUrlConstructor::GetSketchUrl, LumivaConst::SketchToken, LumivaConst::MattingKey());
    AIRequestManager::GetRequestProperties(*controller, id);
    return controller;
  };
  {
    ai.HoldReplies();
    Platform::Threading::CancellationTokenSource source;
    auto task = manager.AIGetPhoto(sketch(), photo, source.Token());
    // Waits until the service has the request and is holding its reply. A cancellation before that
    // could stop the operation before it was sent and would test something else.
    dispatcher->RunUntil([&] { return ai.Held(); });
    source.Cancel();
    EXPECT_THROW(Await(task), Platform::Threading::OperationCanceledException);
    // Opened only after the exception has been seen, so the cancellation cannot have depended on
    // the reply arriving.
    ai.gate.Open();
  }
  {
    // The service now answers and the picture is held instead, so the cancellation falls into the
    // download. The first part was cancelled before its download began, so the picture is not in
    // the cache yet.
    holdImages = true;
    Platform::Threading::CancellationTokenSource source;
    auto task = manager.AIGetPhoto(sketch(), photo, source.Token());
    dispatcher->RunUntil([&] { return imageHeld.load(); });
    source.Cancel();
    EXPECT_THROW(Await(task), Platform::Threading::OperationCanceledException);
    imageGate.Open();
  }
}

TEST_F(AIRequestManagerTest, SignaturesStayWithTheServiceAndNamesStayOneSegment) {
  const std::string id = NewId();
  // The slash in the name must be sent as "%2F". Sent as it is, the path "/effects/../photos/"
  // plus the id could be resolved to "/photos/" plus the id, which is the address of an upload.
  AnswerWithResult("/effects/..%2Fphotos/" + id);
  auto controller = Magic();
  ASSERT_EQ(manager.MagicCache(*controller, "../photos", id), nullptr);
  EXPECT_NE(Await(manager.AIGetPhoto(controller, photo, {}, std::string("../photos"))), nullptr);
  EXPECT_EQ(ai.Requests().back().Path, "/effects/..%2Fphotos/" + id);

  // A redirect to another server takes neither the signature nor the photo there: the send fails.
  const std::string landing = foreign.BaseUrl() + "/landing";
  // Status 307 asks the client to repeat the same method and body at the new address, so a client
  // that followed it would hand over the photo as well. One path is signed by sid and the other by
  // photo id.
  for (const auto& path : {std::string("/v2/face-landmarks/"), "/photos/" + id})
    ai.Answer(path, [landing](const WireRequest&) { return Reply(307, "", "Location: " + landing + "\r\n"); });
  EXPECT_THROW(Await(manager.GetFaceLandmarks(
                   SidSigned(LumivaRequestConnection::GetFaceLandmarks, NewId(), {{"photo_id", id}}), {})),
               Platform::Runtime::HttpRequestException);
  EXPECT_THROW(Await(manager.UploadPhoto(PhotoSigned(LumivaRequestUrlConstructor::GetPhotoForMagicUrl,
                                                     LumivaConst::MagicToken, LumivaConst::MagicKey()),
                                         id, photo, {})),
               Platform::Runtime::HttpRequestException);
  EXPECT_TRUE(foreign.Requests().empty());
}

TEST_F(AIRequestManagerTest, TheInstanceIsOneFromEveryThread) {
  std::vector<const AIRequestManager*> seen(4);
  std::vector<std::thread> threads;
  // Each thread writes its own slot, so no lock is needed, and the slots are read only after the
  // joins. A slot left null would fail the comparison.
  for (std::size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&seen, i] { seen[i] = AIRequestManager::Instance().get(); });
  for (auto& thread : threads) thread.join();
  for (const auto* instance : seen) EXPECT_EQ(instance, AIRequestManager::Instance().get());

  auto controller = AIRequestManager::CreateAIController("unused", LumivaRequestUrlConstructor::GetSketchUrl,
                                                         LumivaConst::SketchToken, "WORD");
  // The controller is made without a sid and posts unless told otherwise. Its base address is the
  // one in the test's configuration.
  EXPECT_EQ(controller->Sid(), "");
  EXPECT_EQ(controller->RequestType(), RequestType::Post);
  EXPECT_EQ(controller->BaseUri().ToString(), ai.BaseUrl());
  // The well-known MD5 value for "abc", in lower-case hex. It checks the hash itself, which the
  // other tests compare only with the platform's own hasher.
  EXPECT_EQ(AIRequestController::ComputeMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
}
