/*
 * Exercises the HTTP client against servers started by the tests, from plain replies to redirects,
 * streaming, time-outs, size limits and broken transport. Handlers are registered on a test
 * server, the client sends to it, and the dispatcher runs until the returned operation completes.
 * Where a failure is to be inspected, the tests run the dispatcher first and ask for the result
 * afterwards. Gates hold a handler at a chosen point, so that the test and not chance decides what
 * happens first. A raw server stands in where exact bytes or malformed replies matter. The final
 * test leaves HTTP and checks the override of the connectivity reading.
 */
#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>


#include "platform/net/NetworkInformation.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/Gate.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/RawHttpServer.h"

using namespace Platform::Net;
using namespace Platform::Threading;
using Lumiva::Testing::Gate;
using Lumiva::Testing::HttpTestServer;
using Lumiva::Testing::RecordedRequest;

namespace {

// Members are destroyed in reverse order of declaration: the client goes first, while the servers
// it talks to still exist, then the servers, then the gates their handlers wait on. Keep that
// order when adding members.
class HttpClientTest : public Lumiva::Testing::DispatcherTest {
 protected:
  Uri At(const std::string& path) { return Uri(server.BaseUrl() + path); }
  // Declared before the server, so the server's threads are gone before the gate is.
  Gate gate;
  // Separate gates let one test hold several handlers independently, so that opening the gate for
  // one exchange does not release the next.
  Gate bodyGate;
  Gate wholeGate;
  HttpTestServer server;
  // A second port is a second origin.
  HttpTestServer other;
  HttpClient client;

  void RedirectFrom(HttpTestServer& at, const std::string& path, const std::string& location, int status = 302) {
    // The handler runs long after this helper has returned, so it captures location and status by
    // value; references to the parameters would dangle.
    at.Handle("*", path, [location, status](const RecordedRequest&, httplib::Response& reply) {
      reply.set_redirect(location, status);
    });
  }
  void AnswerAt(HttpTestServer& at, const std::string& path) {
    at.Handle("*", path, [](const RecordedRequest&, httplib::Response& reply) { reply.set_content("end", "text/plain"); });
  }
};

}  // namespace

TEST_F(HttpClientTest, EveryStatusIsAnAnswer) {
  server.Handle("GET", "/ok", [](const RecordedRequest&, httplib::Response& reply) {
    reply.set_header("X-Reply", "yes");
    reply.set_content("hello", "text/plain");
  });
  auto ok = Await(client.GetAsync(At("/ok")));
  EXPECT_EQ(ok->StatusCode(), 200);
  // The header was set as "X-Reply" and is found as "x-reply": lookup ignores case.
  EXPECT_EQ(ok->Headers().TryGetValue("x-reply"), "yes");
  EXPECT_EQ(ok->ContentLength(), 5);
  EXPECT_EQ(Await(ok->ReadAsStringAsync()), "hello");

  // No handler is registered for this path. The 404 still arrives as an ordinary response, and it
  // becomes an exception only when EnsureSuccessStatusCode is called.
  auto missing = Await(client.GetAsync(At("/missing")));
  EXPECT_EQ(missing->StatusCode(), 404);
  EXPECT_EQ(missing->ReasonPhrase(), "Not Found");
  EXPECT_FALSE(missing->IsSuccessStatusCode());
  try {
    missing->EnsureSuccessStatusCode();
    // Without this line the test would pass if the call above did not throw at all.
    FAIL();
  } catch (const Platform::Runtime::HttpRequestException& e) {
    EXPECT_EQ(e.StatusCode(), 404);
  }
}

TEST_F(HttpClientTest, SendsExactlyTheHeadersAndBodiesItIsGiven) {
  // "user-agent" is set only as a client default, while "app" is set both as a default and on the
  // request, so one exchange shows inheriting as well as replacing.
  client.DefaultRequestHeaders().Add("user-agent", "Lumiva/3.0");
  client.DefaultRequestHeaders().Add("app", "default");
  auto request = std::make_shared<HttpRequestMessage>(HttpMethod::Post, At("/form?x=1"));
  request->Headers().Add("app", "override");
  request->Content(std::make_shared<FormUrlEncodedContent>(
      std::vector<std::pair<std::string, std::string>>{{"q", "a b"}, {"x", "1&2"}}));
  Await(client.SendAsync(request));

  // The escaped slash has to arrive exactly as written, which shows that the body is sent as
  // opaque text and not parsed and rewritten as JSON.
  auto json = std::make_shared<StringContent>(R"({"a":"\/"})", "application/json");
  Await(client.PostAsync(At("/json"), json));

  auto requests = server.Requests();
  // An ASSERT, because the indexing below would run past the end if a request were missing.
  ASSERT_EQ(requests.size(), 2u);
  const auto& form = requests[0];
  EXPECT_EQ(form.Method, "POST");
  EXPECT_EQ(form.RawQuery, "x=1");
  // In form encoding a space becomes "+", and the "&" inside a value becomes "%26" so that it
  // cannot be taken for a separator: "1&2" turns into "1%262".
  EXPECT_EQ(form.Body, "q=a+b&x=1%262");
  EXPECT_EQ(form.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(form.Header("user-agent"), "Lumiva/3.0");
  EXPECT_EQ(form.Header("app"), "override") << "a request header replaces the default of that name";
  EXPECT_FALSE(form.Header("Accept")) << "nothing is added that the caller did not set";
  EXPECT_FALSE(form.Header("Expect"));
  EXPECT_FALSE(form.Header("Accept-Encoding"));

  EXPECT_EQ(requests[1].Body, R"({"a":"\/"})");
  // The content was created with the bare media type; the charset is added by StringContent.
  EXPECT_EQ(requests[1].Header("Content-Type"), "application/json; charset=utf-8");
}

TEST_F(HttpClientTest, MultipartPartsArriveWithTheirNamesAndTypes) {
  // A fixed boundary makes the Content-Type header predictable enough to compare in full.
  auto multipart = std::make_shared<MultipartFormDataContent>("5b2c4a1e-9f4e-4d2a-8a55-0f3e1f2d3c4b");
  // Names and file names are passed with their quotation marks included; the server's parser takes
  // them off again, so the part is looked up below as plain caption.
  multipart->Add(std::make_shared<StringContent>("Hello"), "\"caption\"");
  // The length is given because the fourth byte is zero, and a string built from the bare literal
  // would end there after three bytes.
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
  // The same scheme fails in two ways: handed in by the caller it is a bad argument, while reached
  // through a server's redirect it is a failed request.
  auto file = client.GetAsync(Uri("file:///etc/passwd"));
  dispatcher->RunUntil(file);
  EXPECT_THROW(file.Result(), Platform::Runtime::ArgumentException);

  server.Handle("GET", "/to-file", [](const RecordedRequest&, httplib::Response& reply) {
    reply.set_redirect("file:///etc/passwd");
  });
  auto redirected = client.GetAsync(At("/to-file"));
  dispatcher->RunUntil(redirected);
  EXPECT_THROW(redirected.Result(), Platform::Runtime::HttpRequestException);

  // The Location here is only a path, so it has to be resolved against the address that was asked.
  // RequestUri on the response then names the final address, not the first.
  server.Handle("GET", "/moved", [](const RecordedRequest&, httplib::Response& reply) { reply.set_redirect("/final"); });
  server.Handle("GET", "/final", [](const RecordedRequest&, httplib::Response& reply) { reply.set_content("here", "text/plain"); });
  auto followed = Await(client.GetAsync(At("/moved")));
  EXPECT_EQ(followed->StatusCode(), 200);
  EXPECT_EQ(followed->RequestUri().AbsolutePath(), "/final");
}

// Each case is a chain of redirects; the headers are checked at the chain's last address.
TEST_F(HttpClientTest, OriginBoundHeadersStayWithTheFirstOriginForTheRestOfTheChain) {
  RedirectFrom(server, "/to-other", other.BaseUrl() + "/end");
  RedirectFrom(server, "/to-self", "/end");
  RedirectFrom(server, "/away-and-back", other.BaseUrl() + "/back");
  RedirectFrom(other, "/back", server.BaseUrl() + "/end");
  AnswerAt(server, "/end");
  AnswerAt(other, "/end");
  client.DefaultRequestHeaders().Add("x-default-key", "k");
  client.DefaultRequestHeaders().Add("x-default-plain", "d");
  struct Case {
    const char* path;
    HttpTestServer* last;
    // Whether the origin-bound headers are expected to arrive at the last address.
    bool bound;
  };
  // The last row ends on the server it started from and still expects no bound headers: once a hop
  // to another origin has dropped them, returning does not bring them back.
  for (const auto& c : std::vector<Case>{
           {"/end", &server, true},
           {"/to-self", &server, true},
           {"/to-other", &other, false},
           {"/away-and-back", &server, false},
       }) {
    auto request = std::make_shared<HttpRequestMessage>(HttpMethod::Get, At(c.path));
    request->Headers().Add("x-signature", "s");
    request->Headers().Add("Authorization", "Bearer t");
    request->Headers().Add("x-plain", "p");
    // Binding ignores the case of the name and also covers a header that comes from the client's
    // defaults. Authorization is not bound here, yet it is expected to be withheld in the same
    // way.
    request->BindToOrigin("X-Signature");
    request->BindToOrigin("x-default-key");
    auto response = Await(client.SendAsync(request));
    EXPECT_EQ(response->StatusCode(), 200) << c.path;
    EXPECT_EQ(response->RequestUri().ToString(), c.last->BaseUrl() + "/end") << c.path;
    // The servers keep the requests of earlier rows as well, so the one that belongs to this row
    // is the last.
    const auto arrived = c.last->Requests().back();
    EXPECT_EQ(arrived.Path, "/end") << c.path;
    for (const char* name : {"x-signature", "Authorization", "x-default-key"})
      EXPECT_EQ(arrived.Header(name).has_value(), c.bound) << c.path << " " << name;
    EXPECT_EQ(arrived.Header("x-plain"), "p") << c.path;
    EXPECT_EQ(arrived.Header("x-default-plain"), "d") << c.path;
  }
}

TEST_F(HttpClientTest, WithoutFollowingARedirectIsTheAnswer) {
  RedirectFrom(server, "/moved", other.BaseUrl() + "/end");
  AnswerAt(other, "/end");
  auto request = std::make_shared<HttpRequestMessage>(HttpMethod::Get, At("/moved"));
  request->RedirectPolicy(RedirectPolicy::None);
  auto response = Await(client.SendAsync(request));
  EXPECT_EQ(response->StatusCode(), 302);
  EXPECT_EQ(response->Headers().TryGetValue("Location"), other.BaseUrl() + "/end");
  EXPECT_EQ(response->RequestUri().ToString(), server.BaseUrl() + "/moved");
  // The status alone would not prove that nothing was sent on; the other server's empty list does.
  EXPECT_TRUE(other.Requests().empty());

  // Followed, a Location that is no address leaves the 3xx reply as the answer too.
  RedirectFrom(server, "/bad-location", "http://exa mple/");
  auto bad = Await(client.GetAsync(At("/bad-location")));
  EXPECT_EQ(bad->StatusCode(), 302);
  EXPECT_EQ(bad->Headers().TryGetValue("Location"), "http://exa mple/");
}

// Each row is one hop from `server`; a body goes on only to the origin it was sent to.
TEST_F(HttpClientTest, TheStatusAndTheOriginDecideTheMethodAndBodyAfterAHop) {
  AnswerAt(server, "/end");
  AnswerAt(other, "/end");
  // Get means the hop is made as a GET without the body and its Content-Type, Post means both are
  // repeated unchanged, and Refused means the send fails without contacting the new address.
  enum Outcome { Get, Post, Refused };
  struct Case {
    int status;
    HttpTestServer* to;
    Outcome outcome;
  };
  for (const auto& c : std::vector<Case>{
           {301, &other, Get},
           {302, &other, Get},
           {303, &other, Get},
           {307, &server, Post},
           {308, &server, Post},
           {307, &other, Refused},
           {308, &other, Refused},
       }) {
    const std::string row = std::to_string(c.status) + (c.to == &server ? " to the same origin" : " to another origin");
    // Both query strings carry the word "secret", so that the check of the error text below can
    // tell whether a query found its way into it.
    RedirectFrom(server, "/post", c.to->BaseUrl() + "/end?secret=q", c.status);
    // Earlier rows have already reached "/end" on the same servers, so a refused hop is shown by
    // an unchanged count and not by a count of zero.
    const auto before = c.to->CountRequests("/end");
    auto sent = client.PostAsync(At("/post?secret=p"), std::make_shared<StringContent>("password=s3cret"));
    dispatcher->RunUntil(sent);
    if (c.outcome == Refused) {
      ASSERT_TRUE(sent.IsFaulted()) << row;
      try {
        std::rethrow_exception(sent.Exception());
      } catch (const Platform::Runtime::HttpRequestException& e) {
        // The message has to name both origins, so that the refusal can be understood, but no path
        // and no query, because those may carry private values.
        const std::string message = e.what();
        EXPECT_NE(message.find(server.BaseUrl()), std::string::npos) << message;
        EXPECT_NE(message.find(other.BaseUrl()), std::string::npos) << message;
        EXPECT_EQ(message.find("secret"), std::string::npos) << message;
        EXPECT_EQ(message.find("/end"), std::string::npos) << message;
      }
      EXPECT_EQ(c.to->CountRequests("/end"), before) << row;
      continue;
    }
    ASSERT_TRUE(sent.IsCompletedSuccessfully()) << row;
    EXPECT_EQ(sent.Result()->StatusCode(), 200) << row;
    const auto arrived = c.to->Requests().back();
    EXPECT_EQ(arrived.Method, c.outcome == Post ? "POST" : "GET") << row;
    EXPECT_EQ(arrived.Body, c.outcome == Post ? "password=s3cret" : "") << row;
    // A Content-Type without a body would describe nothing, so it has to disappear together with
    // the body.
    EXPECT_EQ(arrived.Header("Content-Type").has_value(), c.outcome == Post) << row;
  }
}

TEST_F(HttpClientTest, TenHopsAreFollowedAndAnEleventhFails) {
  // "/hop/N" sends on to "/hop/N-1"; "/hop/0" answers.
  for (int n = 1; n <= 11; ++n) RedirectFrom(n % 2 ? other : server, "/hop/" + std::to_string(n),
                                             ((n - 1) % 2 ? other : server).BaseUrl() + "/hop/" + std::to_string(n - 1));
  AnswerAt(server, "/hop/0");
  // Even numbers live on one server and odd ones on the other, so every hop changes origin.
  // Starting at 10 takes exactly ten redirects to reach 0, which is the most that is followed;
  // starting at 11 needs one more.
  auto ten = Await(client.GetAsync(Uri(server.BaseUrl() + "/hop/10")));
  EXPECT_EQ(ten->StatusCode(), 200);
  EXPECT_EQ(ten->RequestUri().AbsolutePath(), "/hop/0");

  auto eleven = client.GetAsync(Uri(other.BaseUrl() + "/hop/11"));
  dispatcher->RunUntil(eleven);
  EXPECT_THROW(eleven.Result(), Platform::Runtime::HttpRequestException);
}

TEST_F(HttpClientTest, PartsWithoutHeadersAndWithOnlyTheirDispositionGoOutAsWritten) {
  Lumiva::Testing::RawHttpServer raw;
  const std::string boundary = "6f1c2b3a-0d4e-4f5a-9b8c-7d6e5f4a3b2c";
  // Seven bytes: the zero, four letters, and a CR LF that belongs to the content. On the wire
  // another CR LF follows it as part of the framing, and the two must not be merged.
  const std::string bare("\0" "bare\r\n", 7);
  auto multipart = std::make_shared<MultipartFormDataContent>(boundary);
  multipart->AddWithoutHeaders(std::make_shared<ByteArrayContent>(bare));
  multipart->Add(std::make_shared<ByteArrayContent>("\xff\xd8" "jpeg"), "\"image\"", "\"p-1\"");
  // An empty part still takes up its place, with a boundary line, a blank line and a closing line
  // break.
  multipart->AddWithoutHeaders(std::make_shared<ByteArrayContent>(""));
  Await(client.PostAsync(Uri(raw.BaseUrl() + "/ai"), multipart));

  ASSERT_EQ(raw.Requests().size(), 1u);
  // A part without headers is this line followed at once by the blank line that ends the header
  // block. The whole body is compared byte for byte, because a parser on the receiving side could
  // hide small differences.
  const std::string line = "--" + boundary + "\r\n";
  EXPECT_EQ(raw.Requests()[0].Body, line + "\r\n" + bare + "\r\n" +
                                        line + "Content-Disposition: form-data; name=\"image\"; filename=\"p-1\"\r\n" +
                                        "\r\n" + "\xff\xd8" "jpeg" + "\r\n" +
                                        line + "\r\n" + "\r\n" +
                                        "--" + boundary + "--\r\n");
}

// The reason phrase is the server's text, quoted in failures and logs: a long one is cut.
TEST_F(HttpClientTest, AReasonPhraseIsKeptUpToItsLimit) {
  const std::string reason(99'000, 'r');
  // The reply is built from a reference to reason, which is declared first and therefore outlives
  // the server that uses it.
  Lumiva::Testing::RawHttpServer raw([&](const Lumiva::Testing::RawExchange&) {
    return "HTTP/1.1 500 " + reason + "\r\nContent-Length: 0\r\n\r\n";
  });
  auto response = Await(client.GetAsync(Uri(raw.BaseUrl() + "/settings")));
  EXPECT_EQ(response->StatusCode(), 500);
  EXPECT_EQ(response->ReasonPhrase(), std::string(HttpResponseMessage::MaxReasonPhraseBytes, 'r'));
  try {
    response->EnsureSuccessStatusCode();
    FAIL();
  } catch (const Platform::Runtime::HttpRequestException& e) {
    // The exception text quotes the phrase, so the cut has to carry through to it; the extra 100
    // bytes leave room for the words around it.
    EXPECT_LT(std::string(e.what()).size(), HttpResponseMessage::MaxReasonPhraseBytes + 100);
  }
}

TEST_F(HttpClientTest, StreamedRepliesArriveBeforeTheirBody) {
  // The first piece goes out at once and the second waits for the gate. A client that waited for
  // the whole body before completing the send would never get past the first Await, since the gate
  // is opened only after that.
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
  // Started while the gate is still shut, so the read has to wait for data. It returns only
  // "second", because the earlier read has already consumed "first".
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
  // The headers are in order, so the send succeeds and the missing byte shows only when the body
  // is read. In the buffered case further down the body is part of the send, and the send itself
  // fails.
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
  using std::chrono::milliseconds;
  server.Handle("GET", "/stall", [&](const RecordedRequest&, httplib::Response& reply) {
    gate.Wait();
    reply.set_content("late", "text/plain");
  });
  client.Timeout(milliseconds(150));
  auto stalled = client.GetAsync(At("/stall"), HttpCompletionOption::ResponseHeadersRead);
  // The clock is moved only once the server has the request, so the time runs out on an exchange
  // that is under way. The dispatcher's clock is advanced by hand: 149 ms leave the send pending,
  // and one more reaches the limit of 150.
  dispatcher->RunUntil([&] { return server.CountRequests("/stall") == 1; });
  dispatcher->AdvanceTime(milliseconds(149));
  EXPECT_FALSE(stalled.IsCompleted()) << "nothing has answered and the time is not up";
  dispatcher->AdvanceTime(milliseconds(1));
  dispatcher->RunUntil(stalled);
  EXPECT_THROW(stalled.Result(), Platform::Runtime::TimeoutException);
  // The handler is still blocked although the client has given up; opening the gate lets its
  // thread finish.
  gate.Open();

  // Headers come at once; the body keeps the client waiting far past its time-out, and it waits.
  server.Handle("GET", "/trickle", [&](const RecordedRequest&, httplib::Response& reply) {
    reply.set_chunked_content_provider("text/plain", [&](size_t offset, httplib::DataSink& sink) {
      if (offset == 0) {
        sink.write("a", 1);
        return true;
      }
      bodyGate.Wait();
      sink.write("b", 1);
      sink.done();
      return true;
    });
  });
  client.Timeout(milliseconds(1000));
  auto trickle = Await(client.GetAsync(At("/trickle"), HttpCompletionOption::ResponseHeadersRead));
  // Sixty seconds pass against a limit of one. Because the headers have arrived, the limit no
  // longer applies and the read below still gets both pieces.
  dispatcher->AdvanceTime(milliseconds(60000));
  bodyGate.Open();
  EXPECT_EQ(Await(trickle->ReadAsStringAsync()), "ab");

  // Buffered, the time-out covers the whole exchange.
  server.Handle("GET", "/held-body", [&](const RecordedRequest&, httplib::Response& reply) {
    reply.set_chunked_content_provider("text/plain", [&](size_t offset, httplib::DataSink& sink) {
      if (offset == 0) return sink.write("a", 1);
      wholeGate.Wait();
      sink.done();
      return true;
    });
  });
  // With no completion option the send includes the body. The first byte goes out at once, but the
  // end is held back, so the same limit of 1000 ms now ends the exchange.
  auto whole = client.GetAsync(At("/held-body"));
  dispatcher->RunUntil([&] { return server.CountRequests("/held-body") == 1; });
  dispatcher->AdvanceTime(milliseconds(1000));
  dispatcher->RunUntil(whole);
  EXPECT_THROW(whole.Result(), Platform::Runtime::TimeoutException);
  wholeGate.Open();
}

// Replies of 1000 bytes against a limit of 999 and of 1000, announced or chunked, read whole by the
// send or afterwards by ReadAsStringAsync.
TEST_F(HttpClientTest, BodiesHeldInMemoryAreBounded) {
  const std::string body(1000, 'b');
  server.Handle("GET", "/announced", [&](const RecordedRequest&, httplib::Response& reply) {
    reply.set_content(body, "application/octet-stream");
  });
  server.Handle("GET", "/chunked", [&](const RecordedRequest&, httplib::Response& reply) {
    reply.set_chunked_content_provider("application/octet-stream", [&](size_t offset, httplib::DataSink& sink) {
      // Ten pieces of 100 bytes with no length announced, so the client can find the excess only
      // by counting what arrives.
      if (offset < body.size()) return sink.write(body.data() + offset, 100);
      sink.done();
      return true;
    });
  });
  for (const char* path : {"/announced", "/chunked"}) {
    for (auto option : {HttpCompletionOption::ResponseContentRead, HttpCompletionOption::ResponseHeadersRead}) {
      for (std::int64_t limit : {999, 1000}) {
        const bool fits = limit >= 1000;
        const auto name = std::string(path) + " " + std::to_string(static_cast<int>(option)) + " " + std::to_string(limit);
        // The limit is changed between sends on one client, so each new exchange has to go by the
        // current value.
        client.MaxResponseContentBufferSize(limit);
        std::string message;
        // One try block covers both places where the limit can strike: the send when the body is
        // read with it, and ReadAsStringAsync when only the headers are.
        try {
          auto response = Await(client.GetAsync(At(path), option));
          EXPECT_EQ(Await(response->ReadAsStringAsync()), body) << name;
          // Reaching this line under a limit of 999 is itself a failure. A body of exactly 1000
          // bytes under a limit of 1000 has to pass, so the limit is inclusive.
          EXPECT_TRUE(fits) << name;
        } catch (const Platform::Runtime::HttpRequestException& e) {
          message = e.what();
        }
        if (fits) {
          EXPECT_EQ(message, "") << name;
        } else {
          EXPECT_NE(message.find("larger than the limit of 999 bytes"), std::string::npos) << name << message;
        }
      }
    }
  }
  // The default is 64 MiB, which is 67,108,864 bytes, read from a fresh client because the loop
  // has changed the shared one.
  EXPECT_EQ(HttpClient().MaxResponseContentBufferSize(), 64 << 20);
  EXPECT_THROW(client.MaxResponseContentBufferSize(0), Platform::Runtime::ArgumentOutOfRangeException);
}

TEST_F(HttpClientTest, AnAnnouncedLengthBeyondTheLimitIsRefusedBeforeTheBodyArrives) {
  // Ten gigabytes claimed, three bytes sent, the connection kept open: only the claim can end this.
  Lumiva::Testing::RawHttpServer claiming([](const Lumiva::Testing::RawExchange&) {
    return std::string("HTTP/1.1 200 OK\r\nContent-Length: 10737418240\r\n\r\nabc");
  });
  // The fixture makes a new client for each test, so the default limit applies here and the
  // announced length is far above it.
  auto buffered = client.GetAsync(Uri(claiming.BaseUrl() + "/huge"));
  dispatcher->RunUntil(buffered);
  EXPECT_THROW(buffered.Result(), Platform::Runtime::HttpRequestException);

  // Asking for the headers alone succeeds, since nothing has to be held in memory yet. The refusal
  // comes when the text is requested as a whole.
  auto streamed = Await(client.GetAsync(Uri(claiming.BaseUrl() + "/huge"), HttpCompletionOption::ResponseHeadersRead));
  auto text = streamed->ReadAsStringAsync();
  dispatcher->RunUntil(text);
  EXPECT_THROW(text.Result(), Platform::Runtime::HttpRequestException);
}

// The excess arrives with the reply, or after it while the connection waits in the pool.
TEST_F(HttpClientTest, AReplyLongerThanItAnnouncedDoesNotSpoilTheNextRequest) {
  for (bool late : {false, true}) {
    // The first reply announces five bytes and sends more, either in the same write or, in the
    // late case, through SendUnasked once the reply has been read. In both cases the bytes left on
    // the connection would be taken for the start of the next reply.
    Lumiva::Testing::RawHttpServer lying([late](const Lumiva::Testing::RawExchange& exchange) {
      if (exchange.Head.find("GET /first ") == 0)
        return std::string("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello") + (late ? "" : "garbage\r\n\r\n");
      return std::string("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    });
    auto first = Await(client.GetAsync(Uri(lying.BaseUrl() + "/first")));
    EXPECT_EQ(Await(first->ReadAsStringAsync()), "hello");
    if (late) lying.SendUnasked("garbage\r\n\r\n");
    auto second = Await(client.GetAsync(Uri(lying.BaseUrl() + "/second")));
    EXPECT_EQ(second->StatusCode(), 200) << late;
    EXPECT_EQ(Await(second->ReadAsStringAsync()), "ok") << late;
    // Two connections show that the second request did not go out on the one carrying the surplus
    // bytes.
    EXPECT_EQ(lying.Connections(), 2u) << late;
  }
}

TEST_F(HttpClientTest, TransportFailuresSayWhatWentWrong) {
  Lumiva::Testing::RawHttpServer garbled([](const Lumiva::Testing::RawExchange&) {
    return std::string("SSH-2.0-not-http\r\n\r\n");
  });
  struct Case {
    std::string address;
    std::string says;
  };
  // One server answers with a line that is not HTTP, and the other address is one where no server
  // is expected to listen. The two failures have to be told apart by their text.
  for (const auto& c : std::vector<Case>{
           {garbled.BaseUrl() + "/", "not valid HTTP"},
           {"http://127.0.0.1:1/", "could not be reached"},
       }) {
    auto reply = client.GetAsync(Uri(c.address));
    dispatcher->RunUntil(reply);
    try {
      reply.Result();
      ADD_FAILURE() << c.address;
    } catch (const Platform::Runtime::HttpRequestException& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
      // Both addresses use http, so a message that blames the scheme would send the reader in the
      // wrong direction.
      EXPECT_EQ(std::string(e.what()).find("Only http and https"), std::string::npos) << e.what();
    }
  }
}

TEST_F(HttpClientTest, CancellationEndsTheExchange) {
  server.Handle("GET", "/hold", [&](const RecordedRequest&, httplib::Response& reply) {
    gate.Wait();
    reply.set_content("x", "text/plain");
  });
  CancellationTokenSource source;
  auto pending = client.GetAsync(At("/hold"), HttpCompletionOption::ResponseContentRead, source.Token());
  // Cancelling before the request has arrived would test a send that never began; waiting for the
  // count makes sure that a running exchange is ended.
  dispatcher->RunUntil([&] { return server.CountRequests("/hold") == 1; });
  source.Cancel();
  dispatcher->RunUntil(pending);
  EXPECT_TRUE(pending.IsCanceled());
  gate.Open();

  CancellationTokenSource already;
  already.Cancel();
  // With a token that is already cancelled the operation is finished on return, so the dispatcher
  // does not have to run.
  EXPECT_TRUE(client.GetAsync(At("/hold"), HttpCompletionOption::ResponseContentRead, already.Token()).IsCanceled());
}

TEST_F(HttpClientTest, AnUnreachableServerFails) {
  auto closed = client.GetAsync(Uri("http://127.0.0.1:1/"));
  dispatcher->RunUntil(closed);
  EXPECT_THROW(closed.Result(), Platform::Runtime::HttpRequestException);
}

TEST(NetworkInformationTest, TheReadingCanBeOverriddenAndGivenBack) {
  // The override is shared by the whole process, so the machine's own readings are taken first and
  // compared again once it has been removed. The checks in between are EXPECTs, which do not stop
  // the test, so a failing one cannot skip the line that gives the reading back.
  const auto machine = NetworkInformation::GetConnectivityLevel();
  const bool machineInterface = NetworkInformation::IsNetworkAvailable();
  NetworkInformation::SetOverride(NetworkConnectivityLevel::InternetAccess);
  EXPECT_TRUE(NetworkInformation::IsInternetAvailable());
  EXPECT_TRUE(NetworkInformation::IsNetworkAvailable());
  NetworkInformation::SetOverride(NetworkConnectivityLevel::LocalAccess);
  EXPECT_FALSE(NetworkInformation::IsInternetAvailable());
  EXPECT_TRUE(NetworkInformation::IsNetworkAvailable()) << "local access still has an interface";
  NetworkInformation::SetOverride(NetworkConnectivityLevel::None);
  EXPECT_FALSE(NetworkInformation::IsInternetAvailable());
  EXPECT_FALSE(NetworkInformation::IsNetworkAvailable());
  NetworkInformation::SetOverride(std::nullopt);
  EXPECT_EQ(NetworkInformation::GetConnectivityLevel(), machine);
  EXPECT_EQ(NetworkInformation::IsNetworkAvailable(), machineInterface);
}
