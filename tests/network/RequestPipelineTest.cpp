/*
 * Sends requests through RequestController to test HTTP servers and compares what arrives:
 * address, headers and body, or the exception and log record when sending fails. The fixture
 * configures `server` as the backend, while `other` plays a foreign origin, so a test can tell
 * which data may leave the backend. Settings and the signed-in user are shared state that a test
 * sets before it sends. Most checks go through Sent, which awaits the request and hands back the
 * server's record of it. A final test exercises Tandem alone, without servers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "NetworkTesting.h"
#include "network/requests/IServerSettings.h"
#include "network/requests/LumivaRequestUrlConstructor.h"
#include "network/replies/ReplyReading.h"
#include "network/requests/RequestController.h"
#include "network/replies/ResponseHandler.h"
#include "network/accounts/Tandem.h"
#include "network/accounts/TandemSettings.h"
#include "platform/json/Json.h"
#include "platform/net/Uri.h"
#include "platform/runtime/Exceptions.h"
#include "platform/security/Guid.h"
#include "platform/threading/CancellationToken.h"
#include "shell/AppModel.h"
#include "shell/ServiceLocator.h"
#include "tests/shell/FakeLogService.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/FileText.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/RawHttpServer.h"

using namespace LumivaPro::Network;
using Lumiva::Testing::HttpTestServer;
using Lumiva::Testing::RecordedRequest;
using Lumiva::Testing::SignedIn;
using Platform::Net::Uri;
using ServerType = SocialClient::ServerType;

namespace {

// Serves settings parsed once from JSON text, so a test can state them inline. Text that yields no
// value leaves a null pointer, which CurrentSettings then returns.
class HeldSettings : public IServerSettings {
 public:
  explicit HeldSettings(std::string json)
      : settings_(Platform::Json::Deserialize<std::shared_ptr<TandemSettings>>(json).value_or(nullptr)) {}
  std::shared_ptr<TandemSettings> CurrentSettings() const override { return settings_; }

 private:
  std::shared_ptr<TandemSettings> settings_;
};

std::string Lower(std::string text) {
  // Taking unsigned char matters: std::tolower is undefined for negative values other than EOF,
  // which a plain char can hold for bytes above 0x7F.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

GetUrlDelegate Path(std::string path) {
  // Captures by value because the delegate is called after this function has returned. The
  // controller argument is ignored, so the address depends on the text alone.
  return [path](IRequestController&) { return path; };
}

GetBaseUrlDelegate Base(std::string base) {
  return [base](IRequestController&) { return Uri(base); };
}

// One part of a multipart body: its header lines in wire order and its content.
struct WirePart {
  std::vector<std::string> headers;
  std::string content;
};

// Cuts a body at its delimiters without interpreting the content. Only a CRLF followed by the
// whole delimiter ends a part, so line breaks and dashes inside a file survive. A part with no
// delimiter after it is left out.
std::vector<WirePart> SplitMultipart(const std::string& body, const std::string& boundary) {
  std::vector<WirePart> parts;
  const std::string delimiter = "--" + boundary;
  std::size_t at = body.find(delimiter);
  while (at != std::string::npos) {
    std::size_t start = at + delimiter.size();
    // Two dashes right after the delimiter mark the end of the whole body.
    if (body.compare(start, 2, "--") == 0) break;
    start += 2;  // CRLF
    std::size_t next = body.find("\r\n" + delimiter, start);
    if (next == std::string::npos) break;
    std::string part = body.substr(start, next - start);
    std::size_t blank = part.find("\r\n\r\n");
    WirePart wire;
    std::string head = part.substr(0, blank);
    // Collects the header lines, the last of which has no CRLF after it. For "A\r\nB" the first
    // round stores "A" and moves to 3, the second takes the end of the text, stores "B" and moves
    // to 6, past the size of 4.
    for (std::size_t line = 0; line <= head.size();) {
      std::size_t end = head.find("\r\n", line);
      if (end == std::string::npos) end = head.size();
      wire.headers.push_back(head.substr(line, end - line));
      line = end + 2;
    }
    // Skips the four bytes that separate headers from content.
    wire.content = part.substr(blank + 4);
    parts.push_back(std::move(wire));
    // `next` points at the CRLF, so two bytes on lies the delimiter itself, where the first round
    // started as well.
    at = next + 2;
  }
  return parts;
}

class RequestPipelineTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    log = Lumiva::Testing::FakeLogService::Install();
    Lumiva::Testing::EnsureAppModel();
    // Built here and not with the members, since the address comes from the running server and a
    // test may drop the configuration early.
    backend.emplace(folders.Local(), BackendBase());
  }
  void TearDown() override {
    // The current settings are static and would otherwise carry over into the next test.
    IServerSettings::Current(nullptr);
    backend.reset();
    LumivaPro::ServiceLocator::DisposeCurrent();
    DispatcherTest::TearDown();
  }

  std::string BackendBase() const { return server.BaseUrl() + "/api/v1/"; }

  // Sends `controller` and returns what `at` received.
  RecordedRequest Sent(BaseRequestController& controller, HttpTestServer& at) {
    // Counting beforehand lets one server take several sends in a test, while still proving that
    // this call caused exactly one request. A redirect landing on the same server would count
    // twice, so the redirect tests await the controller directly.
    auto before = at.Requests().size();
    Await(controller.DoRequestAsync());
    auto requests = at.Requests();
    EXPECT_EQ(requests.size(), before + 1);
    // An empty record lets the caller's checks fail normally where back() on an empty list would
    // be undefined.
    return requests.empty() ? RecordedRequest{} : requests.back();
  }
  RecordedRequest Sent(BaseRequestController& controller) { return Sent(controller, server); }

  void HoldSettings(std::string json) { IServerSettings::Current(std::make_shared<HeldSettings>(std::move(json))); }

  Lumiva::Testing::AppFolders folders;
  std::shared_ptr<Lumiva::Testing::FakeLogService> log;
  HttpTestServer server;
  HttpTestServer other;
  std::optional<Lumiva::Testing::BackendAt> backend;
};

}  // namespace

TEST_F(RequestPipelineTest, ARequestToTheBackendCarriesEveryDefaultHeaderAndTheKey) {
  HoldSettings(R"({"segments":["new","pro"],"experiments":[{"name":"tabs","variant":"b"}]})");
  SignedIn user("7", "secret-key");
  RequestController controller(LumivaRequestUrlConstructor::GetSettingsUrl);

  auto request = Sent(controller);
  auto model = ::AppModel::AppModel::CurrentModel();
  // Values that depend on the machine or region are read from the model; the rest are fixed.
  // Segments and experiments are expected as compact JSON text, just as the settings held them.
  std::vector<std::pair<std::string, std::string>> expected = {
      {"Cache-Control", "private"},
      {"user-agent", "Lumiva/3.0"},
      {"app", "com.lumiva.studio"},
      {"accept", "application/lumiva-3.0+json"},
      {"market", "microsoft_store"},
      {"os-version", "windows_10"},
      {"arc", Lower(std::string(Platform::Runtime::ProcessorArchitectureName(model->Info()->Architecture())))},
      {"versioncode", "661"},
      {"deviceid", model->Info()->AppInstanceId()},
      {"Country-Code", Lower(model->CurrentRegionInfo().TwoLetterISORegionName())},
      {"segments", R"(["new","pro"])"},
      {"experiments", R"([{"name":"tabs","variant":"b"}])"},
      {"x-api-key", "secret-key"},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(request.Header(name), value) << name;
  // The expected value is computed from the same model, so an empty name would match itself above;
  // this rules that out.
  EXPECT_EQ(request.Header("arc")->size() > 0, true);
  EXPECT_FALSE(request.Header("platform"));
  EXPECT_EQ(request.Method, "GET");
  // The address resolves from the server's root, so the base's /api/v1/ is not in it.
  EXPECT_EQ(request.Path, "/settings");
  // A request that succeeds leaves nothing in the log.
  EXPECT_TRUE(log->records.empty());
}

// Absent settings, settings without lists and settings with empty lists all have the same effect:
// neither header is sent. Each list is judged by itself, so one can go without the other.
TEST_F(RequestPipelineTest, SegmentsAndExperimentsGoOnlyWhenTheSettingsHoldSome) {
  struct Case {
    std::optional<std::string> settings;
    bool segments;
    bool experiments;
  };
  for (const auto& c : std::vector<Case>{
           {std::nullopt, false, false},
           {"{}", false, false},
           {R"({"segments":[],"experiments":[]})", false, false},
           {R"({"segments":["a"]})", true, false},
           {R"({"experiments":[{"name":"n","variant":"v"}]})", false, true},
       }) {
    if (c.settings) HoldSettings(*c.settings);
    else IServerSettings::Current(nullptr);
    RequestController controller(Path("list"));
    auto request = Sent(controller);
    EXPECT_EQ(request.Header("segments").has_value(), c.segments) << c.settings.value_or("none");
    EXPECT_EQ(request.Header("experiments").has_value(), c.experiments) << c.settings.value_or("none");
    // Shows that the identifying headers still go, so a missing list header comes from the
    // settings and not from the target.
    EXPECT_TRUE(request.Header("deviceid")) << c.settings.value_or("none");
  }
}

// The identifying headers and the key go only to the configured backend's origin.
TEST_F(RequestPipelineTest, TheServerTypeAndTheTargetDecideWhichHeadersGo) {
  HoldSettings(R"({"segments":["a"]})");
  SignedIn user("7", "secret-key");
  const std::string foreign = other.BaseUrl() + "/";
  // `toOther` names the server expected to receive the request. The last three flags are separate
  // because the default headers, the identifying ones and the key follow different rules.
  struct Case {
    const char* name;
    std::function<std::shared_ptr<RequestController>()> make;
    bool toOther;
    bool defaults;
    bool identifying;
    bool key;
  };
  // The cases vary server type and target independently. A controller with its own base sends no
  // default headers until it is typed Other. Identifying headers need default headers and the
  // backend's origin. The key needs that origin too, but is also withheld when the type is Other,
  // as "backend as Other" shows: device id yes, key no.
  for (const auto& c : std::vector<Case>{
           {"backend", [] { return std::make_shared<RequestController>(Path("list")); }, false, true, true, true},
           {"foreign host",
            [&] { return std::make_shared<RequestController>(Base(foreign), Path("me")); }, true, false, false, false},
           {"foreign host taking default headers",
            [&] {
              auto controller = std::make_shared<RequestController>(Base(foreign), Path("token"));
              controller->RequestServerType(ServerType::Other);
              return controller;
            },
            true, true, false, false},
           {"backend as Other",
            [&] {
              auto controller = std::make_shared<RequestController>(Base(BackendBase()), Path("token"));
              controller->RequestServerType(ServerType::Other);
              return controller;
            },
            false, true, true, false},
           {"next-page link on another host",
            [&] {
              auto controller = std::make_shared<RequestController>(Path("list"));
              // Only the address changes here and the type stays as constructed, so the defaults
              // still go while the foreign origin holds back the device id, segments and key.
              controller->OnGoingUrl(Uri(other.BaseUrl() + "/next?page=2"));
              return controller;
            },
            true, true, false, false},
           {"whole address of another host from a builder",
            [&] { return std::make_shared<RequestController>(Path(other.BaseUrl() + "/grids")); }, true, true, false,
            false},
       }) {
    auto controller = c.make();
    // Sent fails if the request reaches the wrong server, so `toOther` is itself checked.
    auto request = Sent(*controller, c.toOther ? other : server);
    EXPECT_EQ(request.Header("user-agent").has_value(), c.defaults) << c.name;
    EXPECT_EQ(request.Header("Country-Code").has_value(), c.defaults) << c.name;
    EXPECT_EQ(request.Header("deviceid").has_value(), c.identifying) << c.name;
    EXPECT_EQ(request.Header("segments").has_value(), c.identifying) << c.name;
    EXPECT_EQ(request.Header("x-api-key").has_value(), c.key) << c.name;
    EXPECT_FALSE(request.Header("platform")) << c.name;
  }
}

// A null, an empty and a whitespace-only key count as no key. IsRegistered must agree with what is
// sent in every case, so both are compared against the same column.
TEST_F(RequestPipelineTest, TheKeyGoesOnlyWhileAUserWithANonBlankKeyIsSignedIn) {
  struct Case {
    bool signedIn;
    std::optional<std::string> key;
    std::optional<std::string> sent;
  };
  for (const auto& c : std::vector<Case>{
           {false, std::nullopt, std::nullopt},
           {true, std::nullopt, std::nullopt},
           {true, "", std::nullopt},
           {true, " \t ", std::nullopt},
           {true, "k-1", "k-1"},
       }) {
    // Optional, so that the first case runs with nobody signed in; the object lives for one round.
    std::optional<SignedIn> user;
    if (c.signedIn) user.emplace("7", c.key);
    EXPECT_EQ(Tandem::Instance()->IsRegistered(), c.sent.has_value()) << c.key.value_or("none");
    RequestController controller(Path("list"));
    EXPECT_EQ(Sent(controller).Header("x-api-key"), c.sent) << c.key.value_or("none");
  }
}

// Without an extra header there is no platform header. An extra header named "platform" supplies
// its own value, "x-platform-id" suppresses it, and the other names tried here bring "windows".
TEST_F(RequestPipelineTest, ThePlatformHeaderFollowsTheExtraHeader) {
  struct Case {
    BaseRequestController::HeaderPair extra;
    bool foreign;
    std::optional<std::string> platform;
    std::optional<std::string> extraSent;
  };
  // In the fifth case the tag is empty and therefore not sent, yet "windows" still goes: the name
  // decides, not the value. The last case shows the same pairing on a foreign host.
  for (const auto& c : std::vector<Case>{
           {{}, false, std::nullopt, std::nullopt},
           {{"platform", "apple"}, false, "apple", "apple"},
           {{"tag", "appstart"}, false, "windows", "appstart"},
           {{"x-platform-id", "3"}, false, std::nullopt, "3"},
           {{"tag", ""}, false, "windows", std::nullopt},
           {{"tag", "appstart"}, true, "windows", "appstart"},
       }) {
    auto controller = c.foreign ? std::make_shared<RequestController>(Base(other.BaseUrl() + "/"), Path("x"))
                                : std::make_shared<RequestController>(Path("x"));
    controller->ExtraHeaderProperty(c.extra);
    auto request = Sent(*controller, c.foreign ? other : server);
    EXPECT_EQ(request.Header("platform"), c.platform) << c.extra.first << c.foreign;
    // A "platform" extra was already compared above, and the first case has no name to look up.
    if (!c.extra.first.empty() && c.extra.first != "platform") {
      EXPECT_EQ(request.Header(c.extra.first), c.extraSent) << c.extra.first;
    }
    // The foreign controller gets the extra header and its platform companion but none of the
    // defaults.
    EXPECT_EQ(request.Header("user-agent").has_value(), !c.foreign);
  }
}

// A backend reply that redirects elsewhere must not hand the user's key and the device's identity
// to the host it names; a redirect within the backend keeps them.
TEST_F(RequestPipelineTest, IdentifyingHeadersNeverFollowARedirectToAnotherOrigin) {
  HoldSettings(R"({"segments":["a"],"experiments":[{"name":"n","variant":"v"}]})");
  SignedIn user("7", "secret-key");
  // Answers from the backend's own address, so the first hop rightly carries every header and only
  // the second is in question.
  server.Handle("GET", "/api/v1/away", [&](const RecordedRequest&, httplib::Response& reply) {
    reply.set_redirect(other.BaseUrl() + "/landing");
  });
  server.Handle("GET", "/api/v1/within", [](const RecordedRequest&, httplib::Response& reply) {
    reply.set_redirect("/api/v1/landing");
  });
  struct Case {
    const char* path;
    HttpTestServer* landing;
    bool identifying;
  };
  for (const auto& c : std::vector<Case>{{"away", &other, false}, {"within", &server, true}}) {
    RequestController controller(Path(c.path));
    // Set by the caller and not derived from the signed-in user, to show that an explicit
    // Authorization header is held back as well.
    controller.AuthorizationProperty({"Bearer", "controller-token"});
    Await(controller.DoRequestAsync());
    // Asserted, because back() below needs at least one request.
    ASSERT_FALSE(c.landing->Requests().empty()) << c.path;
    const auto arrived = c.landing->Requests().back();
    // For "within" the same server also saw the first hop; the path proves that the record is the
    // one after the redirect.
    EXPECT_NE(arrived.Path.find("landing"), std::string::npos) << c.path;
    for (const char* name : {"x-api-key", "deviceid", "segments", "experiments", "Authorization"})
      EXPECT_EQ(arrived.Header(name).has_value(), c.identifying) << c.path << " " << name;
    // The non-identifying defaults may follow.
    EXPECT_EQ(arrived.Header("user-agent"), "Lumiva/3.0") << c.path;
    EXPECT_EQ(arrived.Header("versioncode"), "661") << c.path;
  }
}

// A sign-in's password must not reach the server a 307 or 308 names: the request fails instead,
// naming only the two origins; a hop within the backend keeps its body.
TEST_F(RequestPipelineTest, ABodyNeverFollowsARedirectToAnotherOrigin) {
  // These two statuses tell a client to repeat the same method and body at the new address, so
  // following them would resend the form.
  for (int status : {307, 308}) {
    server.Handle("POST", "/api/v1/away", [&, status](const RecordedRequest&, httplib::Response& reply) {
      // The query gives the log check below something that must not appear: only the origin may be
      // written, not path or token.
      reply.set_redirect(other.BaseUrl() + "/landing?token=t", status);
    });
    server.Handle("POST", "/api/v1/within", [status](const RecordedRequest&, httplib::Response& reply) {
      reply.set_redirect("/api/v1/landing", status);
    });
    auto form = [] {
      auto map = std::make_shared<RequestPropertyMap>();
      map->Add("password", "pw-9f1c");
      return map;
    };
    RequestController away(Path("away"), RequestType::Post);
    away.PostParam(form());
    // Taken each round because the log keeps the record of the previous status.
    const auto logged = log->records.size();
    EXPECT_THROW(Await(away.DoRequestAsync()), Platform::Runtime::HttpRequestException) << status;
    // The failure has to come before the second hop, so `other` stays untouched through both
    // rounds.
    EXPECT_EQ(other.Requests().size(), 0u) << status;
    ASSERT_EQ(log->records.size(), logged + 1) << status;
    const std::string line = log->records.back();
    EXPECT_NE(line.find(server.BaseUrl()), std::string::npos) << line;
    EXPECT_NE(line.find(other.BaseUrl()), std::string::npos) << line;
    // Covers the redirect's path, its query and the form value in turn.
    for (const char* hidden : {"landing", "token", "pw-9f1c"}) EXPECT_EQ(line.find(hidden), std::string::npos) << line;

    RequestController within(Path("within"), RequestType::Post);
    within.PostParam(form());
    Await(within.DoRequestAsync());
    // Both hops reach `server`; the last record is the landing.
    const auto arrived = server.Requests().back();
    EXPECT_EQ(arrived.Path, "/api/v1/landing") << status;
    // The body arrives again in full, still form-encoded.
    EXPECT_EQ(arrived.Body, "password=pw-9f1c") << status;
  }
}

// The file is looked for before anything is sent, so the server sees no partial upload. Looking
// must not create the file either, and the failure is logged once.
TEST_F(RequestPipelineTest, AMissingUploadFileFailsBeforeSendingAndIsNotCreated) {
  RequestController controller(Path("upload"));
  controller.FileProperty(
      BaseRequestController::FileList{{std::make_shared<Lumiva::IO::VFile>("upload/none.jpg"), "none.jpg"}});
  // Started outside EXPECT_THROW: the exception must travel through the task and not escape from
  // the call itself.
  auto task = controller.DoRequestAsync();
  EXPECT_THROW(Await(task), Platform::Runtime::FileNotFoundException);
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_FALSE(std::filesystem::exists(folders.Local() / "upload" / "none.jpg"));
  EXPECT_EQ(log->records.size(), 1u);
}

TEST_F(RequestPipelineTest, AuthorizationIsSentWhenBothPartsArePresent) {
  RequestController controller(Path("x"));
  controller.AuthorizationProperty({"Bearer", "abc"});
  EXPECT_EQ(Sent(controller).Header("Authorization"), "Bearer abc");
  // With an empty second part the whole header is left out, not sent as a bare scheme. The same
  // controller is reused, so the pair is read anew for each send.
  controller.AuthorizationProperty({"Bearer", ""});
  EXPECT_FALSE(Sent(controller).Header("Authorization"));
}

// A raw line break would end one header and begin another, so such a value is not sent at all. The
// rest of the request still goes.
TEST_F(RequestPipelineTest, AHeaderValueWithALineBreakIsDroppedAndLoggedByItsNameOnly) {
  HoldSettings(R"({"segments":["a\r\nb"]})");
  RequestController controller(Path("x"));
  controller.ExtraHeaderProperty({"tag", "v\r\nx-injected: 1"});
  controller.AuthorizationProperty({"Bearer", "t\n"});
  auto request = Sent(controller);
  EXPECT_FALSE(request.Header("tag"));
  EXPECT_FALSE(request.Header("x-injected"));
  EXPECT_FALSE(request.Header("Authorization"));
  // JSON text carries a line break escaped, so the server's segments still go.
  EXPECT_EQ(request.Header("segments"), R"(["a\r\nb"])");
  // The platform header depends on the extra header's name, so it is sent although the tag's value
  // was dropped.
  EXPECT_EQ(request.Header("platform"), "windows");
  // One record for each dropped header, Authorization before tag. The segments add none because
  // their line break is escaped.
  ASSERT_EQ(log->records.size(), 2u);
  for (const auto& record : log->records) {
    EXPECT_EQ(record.find("injected"), std::string::npos) << record;
    EXPECT_EQ(record.find("t\n"), std::string::npos) << record;
  }
  EXPECT_NE(log->records[0].find("Authorization"), std::string::npos);
  EXPECT_NE(log->records[1].find("tag"), std::string::npos);
}

TEST_F(RequestPipelineTest, APostBodyFollowsTheFirstRuleThatApplies) {
  // Built fresh on each call so no two controllers share a map. The keys are out of alphabetical
  // order on purpose: the expected body "b=...&a=&c=..." shows that insertion order is kept and
  // that an empty value is still sent.
  auto fields = [] {
    auto map = std::make_shared<RequestPropertyMap>();
    map->Add("b", "x y");
    map->Add("a", "");
    // The UTF-8 bytes of ü followed by the two characters that delimit a form; each byte is
    // escaped, giving %C3%BC%26%3D.
    map->Add("c", "\xC3\xBC&=");
    return map;
  };
  struct Case {
    const char* name;
    std::function<void(RequestController&)> setUp;
    std::string method;
    std::string body;
    std::optional<std::string> contentType;
  };
  // Non-empty JSON wins over the fields, and empty JSON falls back to them. For type Other the
  // prepared text wins and goes out as it stands, so its %20 is not encoded a second time. With
  // nothing set, an empty form is posted.
  for (const auto& c : std::vector<Case>{
           {"form", [&](RequestController& r) { r.PostParam(fields()); }, "POST", "b=x+y&a=&c=%C3%BC%26%3D",
            "application/x-www-form-urlencoded"},
           {"no fields", [](RequestController&) {}, "POST", "", "application/x-www-form-urlencoded"},
           {"json",
            [&](RequestController& r) {
              r.PostParam(fields());
              r.JsonObject(R"({"a":1})");
            },
            "POST", R"({"a":1})", "application/json; charset=utf-8"},
           {"empty json is a form",
            [&](RequestController& r) {
              r.PostParam(fields());
              r.JsonObject("");
            },
            "POST", "b=x+y&a=&c=%C3%BC%26%3D", "application/x-www-form-urlencoded"},
           {"prepared body for Other",
            [&](RequestController& r) {
              r.PostParam(fields());
              r.RequestServerType(ServerType::Other);
              r.RequestContent("raw=1&b=%20");
            },
            "POST", "raw=1&b=%20", "application/x-www-form-urlencoded; charset=utf-8"},
       }) {
    RequestController controller(Path("post"), RequestType::Post);
    c.setUp(controller);
    auto request = Sent(controller);
    EXPECT_EQ(request.Method, c.method) << c.name;
    EXPECT_EQ(request.Body, c.body) << c.name;
    EXPECT_EQ(request.Header("Content-Type"), c.contentType) << c.name;
  }
  // On a GET without files the fields neither become a body nor change the method.
  RequestController get(Path("get"));
  get.PostParam(fields());
  auto request = Sent(get);
  EXPECT_EQ(request.Method, "GET");
  EXPECT_EQ(request.Body, "");
}

TEST_F(RequestPipelineTest, FilesMakeAMultipartPostWithTextPartsFirst) {
  // The length is given because the bytes contain a zero, where a C string would stop. It counts 4
  // binary bytes, "jpeg", CRLF and two dashes, 12 in all, so the content ends like the start of a
  // delimiter and must still come through whole.
  const std::string photo("\xFF\xD8\x00\x01jpeg\r\n--x", 12);
  Lumiva::Testing::WriteText(folders.Local() / "upload" / "a.jpg", photo);
  Lumiva::Testing::WriteText(folders.Local() / "upload" / "b.jpg", "second");
  // Keeps the head and body as received, which lets the part headers be compared byte for byte.
  Lumiva::Testing::RawHttpServer capture;
  RequestController controller(Base(capture.BaseUrl() + "/"), Path("photos/add.json"));  // a GET: files make it a POST
  auto fields = std::make_shared<RequestPropertyMap>();
  fields->Add("title", "Sunset \xC3\xBC");
  fields->Add("is_public", "0");
  controller.PostParam(fields);
  controller.FileProperty(BaseRequestController::FileList{
      {std::make_shared<Lumiva::IO::VFile>("upload/a.jpg"), "my \"best\".jpg"},
      {std::make_shared<Lumiva::IO::VFile>("upload/b.jpg"), "b.jpg"},
  });

  EXPECT_EQ(Await(controller.DoRequestAsync())->StatusCode(), 200);
  ASSERT_EQ(capture.Requests().size(), 1u);
  const auto sent = capture.Requests()[0];
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(sent.Head.rfind("POST /photos/add.json HTTP/1.1\r\n", 0), 0u) << sent.Head;
  const std::string prefix = "\r\nContent-Type: multipart/form-data; boundary=";
  auto at = sent.Head.find(prefix);
  ASSERT_NE(at, std::string::npos) << sent.Head;
  // Takes 36 characters, the length of a GUID written with dashes; the size check below confirms
  // that the head really held that many.
  auto boundary = sent.Head.substr(at + prefix.size(), 36);
  EXPECT_TRUE(Platform::Security::Guid::TryParse(boundary)) << boundary;
  EXPECT_EQ(boundary.size(), 36u);

  auto parts = SplitMultipart(sent.Body, boundary);
  // Two fields and two files. Asserted because the loop below indexes lists of four.
  ASSERT_EQ(parts.size(), 4u);
  // Fields come first in the order they were added, then files in list order. Every file part is
  // named "file", and a quote in a file name becomes %22 so that it cannot close the quoted value.
  std::vector<std::vector<std::string>> headers = {
      {R"(Content-Disposition: form-data; name="title")", "Content-Type: text/plain; charset=utf-8"},
      {R"(Content-Disposition: form-data; name="is_public")", "Content-Type: text/plain; charset=utf-8"},
      {R"(Content-Disposition: form-data; name="file"; filename="my %22best%22.jpg")", "Content-Type: image/jpeg"},
      {R"(Content-Disposition: form-data; name="file"; filename="b.jpg")", "Content-Type: image/jpeg"},
  };
  std::vector<std::string> contents = {"Sunset \xC3\xBC", "0", photo, "second"};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(parts[i].headers, headers[i]) << i;
    EXPECT_EQ(parts[i].content, contents[i]) << i;
  }
}

TEST_F(RequestPipelineTest, PathsResolveAgainstTheBaseByTheStandardRules) {
  struct Case {
    std::string path;
    std::string expectedPath;
    std::string expectedQuery;
  };
  // With the base path /api/v1/, a leading slash replaces the whole path, a plain name is appended
  // after the last slash, ".." removes "v1" to give /api/up, and an empty path leaves the base
  // itself.
  for (const auto& c : std::vector<Case>{
           {"/settings", "/settings", ""},
           {"settings", "/api/v1/settings", ""},
           {"collections?x=1&y=2", "/api/v1/collections", "x=1&y=2"},
           {"../up", "/api/up", ""},
           {"", "/api/v1/", ""},
       }) {
    RequestController controller(Path(c.path));
    // Compares with Uri's own resolution before sending, so the controller is held to the same
    // rules; the literals below then check what reached the server.
    EXPECT_EQ(controller.AbsaluteUri().ToString(), Uri(Uri(BackendBase()), c.path).ToString());
    auto request = Sent(controller);
    EXPECT_EQ(request.Path, c.expectedPath) << c.path;
    EXPECT_EQ(request.RawQuery, c.expectedQuery) << c.path;
  }
  RequestController elsewhere(Path("/v2/me"));
  // A base set on the controller takes the place of the configured one, and the rooted path in
  // turn drops its /base/.
  elsewhere.BaseUri(Uri(other.BaseUrl() + "/base/"));
  EXPECT_EQ(Sent(elsewhere, other).Path, "/v2/me");
}

TEST_F(RequestPipelineTest, AnOngoingUrlGetsTheBackendPageSizeUnlessItNamesALimit) {
  struct Case {
    std::string link;
    std::string sentQuery;
  };
  // The page size of 30 is appended after any existing query. A link with its own limit keeps it,
  // and "unlimited" counts as naming one, so "unlimited=1" stays unchanged.
  for (const auto& c : std::vector<Case>{
           {"/next", "limit=30"},
           {"/next?page=2", "page=2&limit=30"},
           {"/next?unlimited=1", "unlimited=1"},
           {"/next?page=2&limit=10", "page=2&limit=10"},
       }) {
    // The offset appears in none of the link queries, which shows that the link replaces the built
    // address and does not merge with it.
    RequestController controller(Path("list?offset=0"));
    controller.OnGoingUrl(Uri(server.BaseUrl() + c.link));
    EXPECT_EQ(Sent(controller).RawQuery, c.sentQuery) << c.link;
    // The same controller goes back to its builder once the link is dropped.
    controller.ResetOnGoingUrl();
    // No page size is added here: an address from a builder is sent as built.
    EXPECT_EQ(Sent(controller).RawQuery, "offset=0") << c.link;
  }
  // A controller made from a complete address returns to that address after the reset, not to a
  // builder. Unlike a built path it does get the page size, hence "a=1&limit=30".
  RequestController ready(Uri(server.BaseUrl() + "/ready?a=1"));
  ready.OnGoingUrl(Uri(server.BaseUrl() + "/elsewhere"));
  ready.ResetOnGoingUrl();
  auto request = Sent(ready);
  EXPECT_EQ(request.Path, "/ready");
  EXPECT_EQ(request.RawQuery, "a=1&limit=30");
}

// An HTTP error status is a reply and not an exception, so the caller can still read the body. The
// handler then offers an error and a parsed result side by side, and the reason comes from the
// result.
TEST_F(RequestPipelineTest, ErrorStatusesComeBackAsRepliesWithTheirReason) {
  for (int status : {404, 500}) {
    server.Handle("GET", "/api/v1/missing", [status](const RecordedRequest&, httplib::Response& reply) {
      reply.status = status;
      reply.set_content(R"({"status":"error","reason":"not_found"})", "application/json");
    });
    RequestController controller(Path("missing"));
    auto response = Await(controller.DoRequestAsync());
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->StatusCode(), status);
    ResponseHandler<Response> handler(*response, Await(ReplyReading::BodyAsync(response)));
    EXPECT_NE(handler.Error(), nullptr);
    ASSERT_NE(handler.Result(), nullptr);
    EXPECT_EQ(handler.Result()->reason(), "not_found");
  }
}

TEST_F(RequestPipelineTest, AFailureIsLoggedOnceAndReRaisedWithItsKind) {
  // `kind` is passed only for its type, which decltype turns into the exception EXPECT_THROW looks
  // for. Each failure must add exactly one record, so it is not logged again on its way up.
  auto expectFailure = [&](const char* name, RequestController& controller, auto kind,
                           Platform::Threading::CancellationToken token = {}) {
    using Kind = decltype(kind);
    auto before = log->records.size();
    auto task = controller.DoRequestAsync(token);
    EXPECT_THROW(Await(task), Kind) << name;
    EXPECT_EQ(log->records.size(), before + 1) << name;
  };
  // Port 1 on the local machine, where no server is expected, makes the connection itself fail.
  RequestController unreachable(Base("http://127.0.0.1:1/"), Path("x"));
  expectFailure("unreachable", unreachable, Platform::Runtime::HttpRequestException());

  RequestController missingKey(LumivaRequestUrlConstructor::GetPhotInfoUrl);
  // The map is empty, so the address builder fails on the value it looks up, before there is an
  // address to send to.
  missingKey.RequestProperties(std::make_shared<RequestPropertyMap>());
  expectFailure("missing key", missingKey, Platform::Runtime::KeyNotFoundException());

  Platform::Threading::CancellationTokenSource cancelled;
  // Cancelled before the call, so the outcome does not depend on timing.
  cancelled.Cancel();
  RequestController cancelledSend(Path("x"));
  expectFailure("cancelled", cancelledSend, Platform::Threading::OperationCanceledException(), cancelled.Token());

  // Without the backend configuration a relative path has no base to resolve against. This comes
  // last because the cancelled case still needs that base.
  backend.reset();
  RequestController unconfigured(Path("x"));
  expectFailure("no backend", unconfigured, Platform::Runtime::InvalidOperationException());
  // Covers all four failures: none of them got as far as the backend.
  EXPECT_EQ(server.Requests().size(), 0u);
}

// Checks both the rule for a usable key and when a change is announced. " k " counts, as
// surrounding blanks do not make a key blank.
TEST(TandemTest, ARegisteredUserHoldsAKeyThatIsNotBlank) {
  auto tandem = std::make_shared<Tandem>();
  std::vector<std::string> changed;
  tandem->PropertyChanged().add([&](const auto&, const auto& args) { changed.push_back(args.PropertyName()); });
  EXPECT_FALSE(tandem->IsRegistered());
  for (const auto& [key, registered] : std::vector<std::pair<std::optional<std::string>, bool>>{
           {std::nullopt, false}, {"", false}, {"  \t\r\n", false}, {" k ", true}}) {
    auto user = std::make_shared<User>();
    user->key = key;
    tandem->User(user);
    EXPECT_EQ(tandem->IsRegistered(), registered) << key.value_or("none");
    // Assigning the same user again must stay silent; the count at the end depends on it.
    tandem->User(user);
  }
  tandem->User(nullptr);
  EXPECT_FALSE(tandem->IsRegistered());
  // Four new users and the final null make five events; announcing the repeated assignments would
  // make nine.
  EXPECT_EQ(changed, std::vector<std::string>(5, "User"));
  // The account state used elsewhere is the shared Tandem, not the separate one made for this
  // test.
  EXPECT_EQ(IAccountState::Current(), Tandem::Instance());
}
