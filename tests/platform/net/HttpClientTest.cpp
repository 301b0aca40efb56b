#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <future>

#include "platform/net/NetworkInformation.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/Gate.h"
#include "tests/support/HttpTestServer.h"

using namespace Platform::Net;
using namespace Platform::Threading;
using Lumiva::Testing::Gate;
using Lumiva::Testing::HttpTestServer;
using Lumiva::Testing::RecordedRequest;

namespace {

class HttpClientTest : public Lumiva::Testing::DispatcherTest {
 protected:
  Uri At(const std::string& path) { return Uri(server.BaseUrl() + path); }
  // Declared before the server, so the server's threads are gone before the gate is.
  Gate gate;
  HttpTestServer server;
  HttpClient client;
};

}  // namespace

TEST_F(HttpClientTest, EveryStatusIsAnAnswer) {
  server.Handle("GET", "/ok", [](const RecordedRequest&, httplib::Response& reply) {
    reply.set_header("X-Reply", "yes");
    reply.set_content("hello", "text/plain");
  });
  auto ok = Await(client.GetAsync(At("/ok")));
  EXPECT_EQ(ok->StatusCode(), 200);
  EXPECT_EQ(ok->Headers().TryGetValue("x-reply"), "yes");
  EXPECT_EQ(ok->ContentLength(), 5);
  EXPECT_EQ(Await(ok->ReadAsStringAsync()), "hello");

  auto missing = Await(client.GetAsync(At("/missing")));
  EXPECT_EQ(missing->StatusCode(), 404);
  EXPECT_EQ(missing->ReasonPhrase(), "Not Found");
  EXPECT_FALSE(missing->IsSuccessStatusCode());
  try {
    missing->EnsureSuccessStatusCode();
    FAIL();
  } catch (const Platform::Runtime::HttpRequestException& e) {
    EXPECT_EQ(e.StatusCode(), 404);
  }
}

TEST_F(HttpClientTest, SendsExactlyTheHeadersAndBodiesItIsGiven) {
  client.DefaultRequestHeaders().Add("user-agent", "Lumiva/3.0");
  client.DefaultRequestHeaders().Add("app", "default");
  auto request = std::make_shared<HttpRequestMessage>(HttpMethod::Post, At("/form?x=1"));
  request->Headers().Add("app", "override");
  request->Content(std::make_shared<FormUrlEncodedContent>(
      std::vector<std::pair<std::string, std::string>>{{"q", "a b"}, {"x", "1&2"}}));
  Await(client.SendAsync(request));

  auto json = std::make_shared<StringContent>(R"({"a":"\/"})", "application/json");
  Await(client.PostAsync(At("/json"), json));

  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  const auto& form = requests[0];
  EXPECT_EQ(form.Method, "POST");
  EXPECT_EQ(form.RawQuery, "x=1");
  EXPECT_EQ(form.Body, "q=a+b&x=1%262");
  EXPECT_EQ(form.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(form.Header("user-agent"), "Lumiva/3.0");
  EXPECT_EQ(form.Header("app"), "override") << "a request header replaces the default of that name";
  EXPECT_FALSE(form.Header("Accept")) << "nothing is added that the caller did not set";
  EXPECT_FALSE(form.Header("Expect"));
  EXPECT_FALSE(form.Header("Accept-Encoding"));

  EXPECT_EQ(requests[1].Body, R"({"a":"\/"})");
  EXPECT_EQ(requests[1].Header("Content-Type"), "application/json; charset=utf-8");
}

TEST_F(HttpClientTest, MultipartPartsArriveWithTheirNamesAndTypes) {
  auto multipart = std::make_shared<MultipartFormDataContent>("5b2c4a1e-9f4e-4d2a-8a55-0f3e1f2d3c4b");
  multipart->Add(std::make_shared<StringContent>("Hello"), "\"caption\"");
  auto image = std::make_shared<ByteArrayContent>(std::string("\xff\xd8\xff\x00jpeg", 8));
  image->Headers().Add("Content-Type", "image/jpeg");
  multipart->Add(image, "\"file\"", "\"photo.jpg\"");
  Await(client.PostAsync(At("/upload"), multipart));

  auto request = server.Requests().at(0);
  EXPECT_EQ(request.Header("Content-Type"), "multipart/form-data; boundary=5b2c4a1e-9f4e-4d2a-8a55-0f3e1f2d3c4b");
  ASSERT_NE(request.Part("caption"), nullptr);
  EXPECT_EQ(request.Part("caption")->Content, "Hello");
  ASSERT_NE(request.Part("file"), nullptr);
  EXPECT_EQ(request.Part("file")->FileName, "photo.jpg");
  EXPECT_EQ(request.Part("file")->ContentType, "image/jpeg");
  EXPECT_EQ(request.Part("file")->Content, std::string("\xff\xd8\xff\x00jpeg", 8));
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreSpokenRedirectsIncluded) {
  auto file = client.GetAsync(Uri("file:///etc/passwd"));
  dispatcher->RunUntil(file);
  EXPECT_THROW(file.Result(), Platform::Runtime::ArgumentException);

  server.Handle("GET", "/to-file", [](const RecordedRequest&, httplib::Response& reply) {
    reply.set_redirect("file:///etc/passwd");
  });
  auto redirected = client.GetAsync(At("/to-file"));
  dispatcher->RunUntil(redirected);
  EXPECT_THROW(redirected.Result(), Platform::Runtime::HttpRequestException);

  server.Handle("GET", "/moved", [](const RecordedRequest&, httplib::Response& reply) { reply.set_redirect("/final"); });
  server.Handle("GET", "/final", [](const RecordedRequest&, httplib::Response& reply) { reply.set_content("here", "text/plain"); });
  auto followed = Await(client.GetAsync(At("/moved")));
  EXPECT_EQ(followed->StatusCode(), 200);
  EXPECT_EQ(followed->RequestUri().AbsolutePath(), "/final");
}

TEST_F(HttpClientTest, StreamedRepliesArriveBeforeTheirBody) {
  server.Handle("GET", "/slow", [&](const RecordedRequest&, httplib::Response& reply) {
    reply.set_chunked_content_provider("application/octet-stream", [&](size_t offset, httplib::DataSink& sink) {
      if (offset == 0) {
        sink.write("first", 5);
        return true;
      }
      gate.Wait();
      sink.write("second", 6);
      sink.done();
      return true;
    });
  });
  auto response = Await(client.GetAsync(At("/slow"), HttpCompletionOption::ResponseHeadersRead));
  EXPECT_EQ(response->StatusCode(), 200);
  char buffer[64];
  EXPECT_EQ(Await(response->ReadAsync(buffer, sizeof buffer)), 5u);
  EXPECT_EQ(std::string(buffer, 5), "first");
  auto rest = response->ReadAsStringAsync();
  gate.Open();
  EXPECT_EQ(Await(rest), "second");
}

TEST_F(HttpClientTest, ABodyShorterThanItsLengthIsAFailure) {
  server.Handle("GET", "/short", [](const RecordedRequest&, httplib::Response& reply) {
    reply.set_content_provider(1000, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
      if (offset > 0) return false;  // hang up after 999 of the 1000 bytes
      std::string bytes(999, 'x');
      sink.write(bytes.data(), bytes.size());
      return true;
    });
  });
  auto response = Await(client.GetAsync(At("/short"), HttpCompletionOption::ResponseHeadersRead));
  EXPECT_EQ(response->ContentLength(), 1000);
  auto body = response->ReadAsStringAsync();
  dispatcher->RunUntil(body);
  EXPECT_THROW(body.Result(), Platform::Runtime::HttpRequestException);

  auto buffered = client.GetAsync(At("/short"));
  dispatcher->RunUntil(buffered);
  EXPECT_THROW(buffered.Result(), Platform::Runtime::HttpRequestException);
}

TEST_F(HttpClientTest, TheTimeoutCoversTheHeadersAndSparesASlowBody) {
  server.Handle("GET", "/stall", [&](const RecordedRequest&, httplib::Response& reply) {
    gate.Wait();
    reply.set_content("late", "text/plain");
  });
  client.Timeout(std::chrono::milliseconds(150));
  auto stalled = client.GetAsync(At("/stall"), HttpCompletionOption::ResponseHeadersRead);
  dispatcher->RunUntil(stalled);
  EXPECT_THROW(stalled.Result(), Platform::Runtime::TimeoutException);
  gate.Open();

  // Headers come at once; the body keeps the client waiting well past its time-out, and it waits.
  std::promise<void> bodyMayFinish;
  auto later = bodyMayFinish.get_future().share();
  server.Handle("GET", "/trickle", [later](const RecordedRequest&, httplib::Response& reply) {
    reply.set_chunked_content_provider("text/plain", [later](size_t offset, httplib::DataSink& sink) {
      if (offset == 0) {
        sink.write("a", 1);
        return true;
      }
      later.wait_for(std::chrono::milliseconds(2500));
      sink.write("b", 1);
      sink.done();
      return true;
    });
  });
  client.Timeout(std::chrono::milliseconds(1000));
  auto trickle = Await(client.GetAsync(At("/trickle"), HttpCompletionOption::ResponseHeadersRead));
  EXPECT_EQ(Await(trickle->ReadAsStringAsync()), "ab");
  bodyMayFinish.set_value();
}

TEST_F(HttpClientTest, CancellationEndsTheExchange) {
  server.Handle("GET", "/hold", [&](const RecordedRequest&, httplib::Response& reply) {
    gate.Wait();
    reply.set_content("x", "text/plain");
  });
  CancellationTokenSource source;
  auto pending = client.GetAsync(At("/hold"), HttpCompletionOption::ResponseContentRead, source.Token());
  dispatcher->RunUntil([&] { return server.CountRequests("/hold") == 1; });
  source.Cancel();
  dispatcher->RunUntil(pending);
  EXPECT_TRUE(pending.IsCanceled());
  gate.Open();

  CancellationTokenSource already;
  already.Cancel();
  EXPECT_TRUE(client.GetAsync(At("/hold"), HttpCompletionOption::ResponseContentRead, already.Token()).IsCanceled());
}

TEST_F(HttpClientTest, AnUnreachableServerFails) {
  auto closed = client.GetAsync(Uri("http://127.0.0.1:1/"));
  dispatcher->RunUntil(closed);
  EXPECT_THROW(closed.Result(), Platform::Runtime::HttpRequestException);
}

TEST(NetworkInformationTest, TheReadingCanBeOverridden) {
  NetworkInformation::SetOverride(NetworkConnectivityLevel::InternetAccess);
  EXPECT_TRUE(NetworkInformation::IsInternetAvailable());
  NetworkInformation::SetOverride(NetworkConnectivityLevel::None);
  EXPECT_FALSE(NetworkInformation::IsInternetAvailable());
  NetworkInformation::SetOverride(std::nullopt);
  auto level = NetworkInformation::GetConnectivityLevel();
  EXPECT_GE(static_cast<int>(level), 0);
}
