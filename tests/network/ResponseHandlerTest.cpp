/*
 * Checks how a reply body turns into a record, an error and log entries. Bodies reach the handlers
 * in two ways: directly as a stream, where only the text matters, or as a real HTTP reply fetched
 * from the local test server, where the status counts too. The fixture's log is shared by the
 * handlers of one test, so a test that counts entries clears it between replies. The last two
 * tests leave parsing aside and check the records themselves, their change notifications and
 * default error texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetworkTesting.h"
#include "network/ai/AIData.h"
#include "network/accounts/ProviderUsers.h"
#include "network/replies/ReplyReading.h"
#include "network/replies/ResponseHandler.h"
#include "network/records/StickerItemModel.h"
#include "network/records/TextTemplateItem.h"
#include "network/accounts/User.h"
#include "platform/json/JsonException.h"
#include "platform/net/HttpClient.h"
#include "shell/ServiceLocator.h"
#include "tests/shell/FakeLogService.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/HttpTestServer.h"

using namespace LumivaPro::Network;
using Lumiva::Testing::FakeLogService;
using Lumiva::Testing::RecordedRequest;
using Lumiva::Testing::StreamOf;
using Platform::Net::HttpClient;
using Platform::Net::HttpResponseMessage;
using Platform::Net::Uri;

namespace {

// An ASCII text as UTF-16 with its byte-order mark.
std::string Utf16LittleEndian(std::string_view ascii) {
  // The high byte of each code unit is written as zero, so this holds for ASCII input only. An
  // opening brace, for example, becomes the bytes 7B 00.
  std::string bytes = "\xFF\xFE";
  for (char c : ascii) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

class ResponseHandlerTest : public Lumiva::Testing::NetworkTest {
 protected:
  // A reply of the test server with this status and body.
  std::shared_ptr<HttpResponseMessage> Reply(int status, std::string body) {
    // The same path is registered again on each call, so a test that asks for several replies
    // relies on the latest registration being the one that answers. The lambda owns copies of both
    // values because it runs when the request arrives.
    server.Handle("GET", "/reply", [status, body](const RecordedRequest&, httplib::Response& reply) {
      reply.status = status;
      reply.set_content(body, "application/json");
    });
    return Await(client.GetAsync(Uri(server.BaseUrl() + "/reply")));
  }

  // The reply's body as the readers take it.
  std::shared_ptr<Platform::Storage::Stream> Body(const std::shared_ptr<HttpResponseMessage>& response) {
    return Await(ReplyReading::BodyAsync(response));
  }

  template <class Error>
  static bool Holds(std::exception_ptr error) {
    // Rethrowing is the standard way to look inside an exception_ptr. The catch by reference also
    // accepts types derived from Error, while any other exception falls through to false.
    try {
      // Rethrowing a null pointer is undefined, so "no error" skips the throw and ends as false.
      if (error) std::rethrow_exception(error);
    } catch (const Error&) {
      return true;
    } catch (...) {
    }
    return false;
  }

  Lumiva::Testing::HttpTestServer server;
  HttpClient client;
};

}  // namespace

TEST_F(ResponseHandlerTest, BodiesWithoutARecordAreNoFailureAndSuccessIsExactlyTheWordSuccess) {
  struct Body {
    std::string text;
    bool hasRecord;
    bool success;
  };
  // The first three bodies hold no value at all and give no record. The next four show that the
  // case of the key, a byte-order mark and UTF-16 do not matter. The others show that the value
  // does: "Success" and "success " with a trailing space give a record that is no success.
  for (const auto& b : std::vector<Body>{
           {"", false, false},
           {"null", false, false},
           {" \r\n ", false, false},
           {R"({"status":"success"})", true, true},
           {R"({"STATUS":"success"})", true, true},
           {"\xEF\xBB\xBF{\"status\":\"success\"}", true, true},
           {Utf16LittleEndian(R"({"status":"success"})"), true, true},
           {R"({"status":"Success"})", true, false},
           {R"({"status":"success "})", true, false},
           {R"({"status":"error","reason":"user_doesnt_exist"})", true, false},
           {"{}", true, false},
       }) {
    ResponseHandler<Response> handler(StreamOf(b.text));
    EXPECT_EQ(handler.Error(), nullptr) << b.text;
    // An assertion that stops the test, since the next check dereferences the record.
    ASSERT_EQ(handler.Result() != nullptr, b.hasRecord) << b.text;
    if (b.hasRecord) {
      EXPECT_EQ(handler.Result()->IsSucsses(), b.success) << b.text;
    }
  }
  // Checked once after the loop, so it covers all rows: even a body with status "error" is an
  // answer that was read properly and leaves no log entry.
  EXPECT_TRUE(log->records.empty());
}

TEST_F(ResponseHandlerTest, ANonJsonBodyIsLoggedOnceWithoutQuotingItAndGivesAnError) {
  auto response = Reply(200, "<html>token=K3Y-SECRET</html>");
  // The status is 200, so the only thing that can fail here is reading the body.
  ResponseHandler<User> handler(*response, Body(response));
  EXPECT_TRUE(Holds<Platform::Json::JsonException>(handler.Error()));
  EXPECT_EQ(handler.Result(), nullptr);
  ASSERT_EQ(log->records.size(), 1u);
  EXPECT_EQ(log->records[0].find("K3Y-SECRET"), std::string::npos) << log->records[0];
  // The exception's text may be shown or logged further up, so it has to keep the body out just as
  // the log entry does.
  EXPECT_EQ(Platform::Runtime::MessageOf(handler.Error()).find("K3Y-SECRET"), std::string::npos);
}

TEST_F(ResponseHandlerTest, AValueThatDoesNotFitFailsTheRecordAndTheLogNamesOnlyWhere) {
  struct Bad {
    std::string body;
    // A plain function pointer lets one table hold readers for different record types; the lambdas
    // below convert to it because they capture nothing.
    std::exception_ptr (*read)(const std::string&);
    const char* where;
  };
  auto ai = [](const std::string& body) { return ResponseHandler<AIData>(StreamOf(body)).Error(); };
  auto text = [](const std::string& body) { return ResponseHandler<TextTemplateItemResponse>(StreamOf(body)).Error(); };
  // The first two rows put text where another type is expected, once at the top level and once
  // nested, where the place is the dotted path "response.created". The third is a number above
  // 9223372036854775807, the largest signed 64-bit value, so it overflows instead of being cut
  // short.
  for (const auto& b : std::vector<Bad>{
           {R"({"status":"success","code":"S3CR3T"})", ai, "\"code\""},
           {R"({"response":{"created":"S3CR3T"}})", text, "\"response.created\""},
           {R"({"code":12345678901234567890})", ai, "\"code\""},
       }) {
    // Without this the count of one below would include the entries of earlier rows.
    log->records.clear();
    auto error = b.read(b.body);
    ASSERT_TRUE(Holds<Platform::Json::JsonException>(error)) << b.body;
    auto message = Platform::Runtime::MessageOf(error);
    EXPECT_NE(message.find(b.where), std::string::npos) << message;
    ASSERT_EQ(log->records.size(), 1u);
    EXPECT_EQ(log->records[0].find("S3CR3T"), std::string::npos) << log->records[0];
    EXPECT_EQ(log->records[0].find("12345678901234567890"), std::string::npos) << log->records[0];
  }
}

TEST_F(ResponseHandlerTest, AnErrorStatusStillGivesItsReasonAndReplacesABodyFailure) {
  auto refused = Reply(404, R"({"status":"error","reason":"user_doesnt_exist","message":"No such user"})");
  // The body is readable, so the handler ends with both a record and an error: callers can still
  // learn the reason although the status was refused.
  ResponseHandler<User> handler(*refused, Body(refused));
  ASSERT_TRUE(Holds<Platform::Runtime::HttpRequestException>(handler.Error()));
  EXPECT_NE(Platform::Runtime::MessageOf(handler.Error()).find("404"), std::string::npos);
  ASSERT_NE(handler.Result(), nullptr);
  EXPECT_EQ(handler.Result()->reason(), "user_doesnt_exist");
  EXPECT_EQ(handler.Result()->ErrorRisson(), "user_doesnt_exist");
  EXPECT_EQ(log->records.size(), 1u);

  log->records.clear();
  auto broken = Reply(500, "Internal <b>error</b>");
  ResponseHandler<User> failed(*broken, Body(broken));
  EXPECT_TRUE(Holds<Platform::Runtime::HttpRequestException>(failed.Error()));
  EXPECT_EQ(failed.Result(), nullptr);
  // One entry more than the readable 404 left: the unreadable body is logged beside the status,
  // but the error that remains is the one about the status.
  EXPECT_EQ(log->records.size(), 2u);

  // Provider replies follow the same rule: a refused status sets the error and the record is still
  // there.
  auto provider = Reply(401, R"({"error":{"message":"expired"}})");
  ResponceHandlerNotLumiva<GoogleInfo> google(*provider, Body(provider));
  EXPECT_TRUE(Holds<Platform::Runtime::HttpRequestException>(google.Error()));
  EXPECT_NE(google.Result(), nullptr);
}

TEST_F(ResponseHandlerTest, ListRepliesGiveTheirItemsAndTheNextPage) {
  struct ListCase {
    std::string body;
    std::size_t items;
    std::optional<std::string> next;
  };
  for (const auto& c : std::vector<ListCase>{
           {R"({"status":"success","response":[{"id":"1"},{"id":"2"}],"metadata":{"next_page":null}})", 2, std::nullopt},
           {R"({"status":"success","response":[{"id":"1"}],"metadata":{"next_page":"http://127.0.0.1/p?offset=30"}})", 1,
            "http://127.0.0.1/p?offset=30"},
           {R"({"status":"success","response":[]})", 0, std::nullopt},
       }) {
    ResponseHandlerArray<StickerItemModel> handler(StreamOf(c.body));
    ASSERT_EQ(handler.Error(), nullptr);
    EXPECT_TRUE(handler.Result()->IsSucsses());
    // An empty array is still a list, with a count of 0. Only a body without a record, as with the
    // empty text below, gives a null list.
    ASSERT_NE(handler.Response(), nullptr) << c.body;
    EXPECT_EQ(handler.Response()->Count(), c.items);
    // A next_page of null and a reply without any metadata both come out as no next page.
    EXPECT_EQ(handler.NextPageUrl(), c.next);
  }
  ResponseHandlerArray<StickerItemModel> empty(StreamOf(""));
  EXPECT_EQ(empty.Response(), nullptr);
  EXPECT_EQ(empty.NextPageUrl(), std::nullopt);
  EXPECT_EQ(empty.GetResult(), nullptr);
}

TEST_F(ResponseHandlerTest, TheEnvelopeNotifiesItsMembersAndTheReasonAlsoAsErrorRisson) {
  auto response = std::make_shared<Response>();
  std::vector<std::string> changed;
  response->PropertyChanged().add(
      [&](const std::shared_ptr<Platform::Runtime::Object>&, const Platform::Runtime::PropertyChangedEventArgs& args) {
        changed.push_back(args.PropertyName());
      });
  response->reason("email_already_exist");
  // Setting the same value again must raise nothing, which is why "reason" appears once in the
  // expected list.
  response->reason("email_already_exist");
  response->status("success");
  // Metadata is a plain member, so assigning it raises no notification.
  response->metadata = std::make_shared<Metadata>();
  EXPECT_EQ(changed, (std::vector<std::string>{"reason", "ErrorRisson", "status"}));
  EXPECT_EQ(response->LastUpdateTime(), clock->UtcNow());
}

TEST_F(ResponseHandlerTest, ProviderRecordsAlwaysSucceedAndNameTheirTypeAsTheirError) {
  // A braced list needs one element type, so the derived records are converted to the base pointer
  // by hand.
  for (std::shared_ptr<NetworkData> record :
       {std::make_shared<NetworkData>(), std::shared_ptr<NetworkData>(std::make_shared<FacebookUser>()),
        std::shared_ptr<NetworkData>(std::make_shared<LiveUser>())}) {
    EXPECT_TRUE(record->IsSucsses());
    auto reason = record->ErrorRisson().value_or("");
    EXPECT_TRUE(reason.starts_with("Unknown Error at ")) << reason;
  }
  EXPECT_EQ(std::make_shared<GoogleInfo>()->ErrorRisson(), "Unknown Error at LumivaPro::Network::GoogleInfo");
}
