#include "platform/net/HttpClient.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/net/ResponseBody.h"
#include "platform/runtime/Ascii.h"
#include "platform/threading/Clock.h"
#include "platform/threading/ThreadPool.h"

namespace Platform::Net {

namespace {

using ResponsePtr = std::shared_ptr<HttpResponseMessage>;

struct Transfer {
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  HttpCompletionOption option = HttpCompletionOption::ResponseContentRead;
  Uri uri{"http://localhost/"};
  std::shared_ptr<detail::ResponseBody> body = std::make_shared<detail::ResponseBody>();
  Threading::TaskCompletionSource<ResponsePtr> completion;
  Threading::CancellationToken token;
  Threading::CancellationTokenRegistration registration;
  // The time-out runs on the process clock, so tests move it instead of waiting.
  std::shared_ptr<Threading::IClock> clock;
  std::optional<Threading::IClock::TimerId> timer;

  // What goes out on the current hop; a redirect may turn the method into a GET without a body.
  HttpMethod method = HttpMethod::Get;
  HttpHeaders headers;         // request and default headers
  HttpHeaders contentHeaders;  // dropped with the body
  std::string requestBody;
  RedirectPolicy policy = RedirectPolicy::Follow;
  std::vector<std::string> originBound;
  std::string origin;
  bool leftOrigin = false;
  int hops = 0;
  std::int64_t bufferLimit = HttpClient::DefaultMaxResponseContentBufferSize;

  // Touched only on the I/O thread.
  int status = 0;
  std::string reason;
  HttpHeaders replyHeaders;
  std::optional<Uri> redirectTo;
  std::size_t discarded = 0;
  std::int64_t buffered = 0;
  std::exception_ptr failure;  // ours, stopping curl: it wins over curl's own code
  ResponsePtr response;  // until the caller has it: a dropped reply must be able to stop the transfer
  bool gotResponse = false;
  bool answered = false;
  bool finished = false;
  bool paused = false;
  // An end that came before Start; SendAsync may still be setting the transfer up.
  bool started = false;
  std::optional<std::exception_ptr> earlyEnd;
};

constexpr int kMaxHops = 10;
// A redirect's own body is read away up to this much, so its connection can be used again.
constexpr std::size_t kRedirectBodyDrain = 64 * 1024;

// Hands a completion to the pool: code awaiting a reply must never run on the I/O thread.
void Answer(Threading::TaskCompletionSource<ResponsePtr> completion, ResponsePtr response) {
  Threading::ThreadPool::Default().Post(
      [completion, response]() mutable { completion.TrySetResult(std::move(response)); });
}

void Fail(Threading::TaskCompletionSource<ResponsePtr> completion, std::exception_ptr error) {
  Threading::ThreadPool::Default().Post([completion, error]() mutable {
    if (Threading::detail::IsCancellation(error))
      completion.TrySetCanceled();
    else
      completion.TrySetException(error);
  });
}

std::string Trim(std::string_view text) {
  while (!text.empty() && Runtime::Ascii::IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && Runtime::Ascii::IsSpace(text.back())) text.remove_suffix(1);
  return std::string(text);
}

void StopTimer(Transfer& transfer) {
  if (transfer.timer) transfer.clock->Cancel(*transfer.timer);
  transfer.timer.reset();
}

bool IsRedirect(int status) { return (status >= 300 && status <= 303) || status == 307 || status == 308; }

// A header block ends with an empty line. Interim replies (1xx) start another block, and so does a
// redirect the transfer will follow; the final block becomes the response.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) {
    transfer->replyHeaders = HttpHeaders();
    auto firstSpace = line.find(' ');
    auto secondSpace = firstSpace == std::string_view::npos ? firstSpace : line.find(' ', firstSpace + 1);
    transfer->status = firstSpace == std::string_view::npos
                           ? 0
                           : std::atoi(std::string(line.substr(firstSpace + 1, 3)).c_str());
    transfer->reason = secondSpace == std::string_view::npos ? "" : Trim(line.substr(secondSpace + 1));
    return size * count;
  }
  if (Trim(line).empty()) {
    if (transfer->status >= 100 && transfer->status < 200) return size * count;
    if (transfer->policy == RedirectPolicy::Follow && IsRedirect(transfer->status)) {
      // A Location that does not parse leaves the 3xx reply as the answer.
      if (auto location = transfer->replyHeaders.TryGetValue("Location")) {
        try {
          transfer->redirectTo = Uri(transfer->uri, *location);
          return size * count;
        } catch (const Runtime::Exception&) {
        }
      }
    }
    transfer->response =
        std::make_shared<HttpResponseMessage>(transfer->status, transfer->reason, transfer->replyHeaders,
                                              transfer->uri, transfer->body, transfer->bufferLimit);
    transfer->gotResponse = true;
    if (transfer->option == HttpCompletionOption::ResponseContentRead) {
      auto announced = transfer->response->ContentLength();
      if (announced && *announced > transfer->bufferLimit) {
        transfer->failure = std::make_exception_ptr(
            Runtime::HttpRequestException(HttpResponseMessage::TooLargeMessage(transfer->bufferLimit)));
        return 0;
      }
    }
    if (transfer->option == HttpCompletionOption::ResponseHeadersRead && !transfer->answered) {
      transfer->answered = true;
      StopTimer(*transfer);
      Answer(transfer->completion, std::move(transfer->response));
    }
    return size * count;
  }
  auto colon = line.find(':');
  if (colon != std::string_view::npos) {
    auto name = Trim(line.substr(0, colon));
    auto value = Trim(line.substr(colon + 1));
    if (HttpHeaders::IsValidName(name) && HttpHeaders::IsValidValue(value))
      transfer->replyHeaders.Add(std::move(name), std::move(value));
  }
  return size * count;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  if (transfer->redirectTo) {
    // A redirect's body is nobody's; a long one costs its connection rather than the time to read it.
    transfer->discarded += size * count;
    return transfer->discarded > kRedirectBodyDrain ? 0 : size * count;
  }
  const bool streaming = transfer->option == HttpCompletionOption::ResponseHeadersRead;
  if (!streaming) {
    transfer->buffered += static_cast<std::int64_t>(size * count);
    if (transfer->buffered > transfer->bufferLimit) {
      transfer->failure = std::make_exception_ptr(
          Runtime::HttpRequestException(HttpResponseMessage::TooLargeMessage(transfer->bufferLimit)));
      return 0;
    }
  }
  if (!transfer->body->Push(data, size * count, streaming)) {
    transfer->paused = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  return size * count;
}

std::string HeaderLine(const std::string& name, const std::string& value) {
  // "Name;" is how curl sends a header with an empty value; "Name:" would drop it.
  return value.empty() ? name + ";" : name + ": " + value;
}

bool IsOriginBound(const Transfer& transfer, std::string_view name) {
  if (HttpHeaders::SameName(name, "Authorization") || HttpHeaders::SameName(name, "Cookie")) return true;
  return std::any_of(transfer.originBound.begin(), transfer.originBound.end(),
                     [&](const std::string& bound) { return HttpHeaders::SameName(bound, name); });
}

// A new easy handle for the transfer's current hop. curl follows no redirect itself: it would
// repeat every header on every hop, whatever the host.
void Configure(Transfer& transfer) {
  CURL* easy = curl_easy_init();
  if (!easy) throw Runtime::HttpRequestException("The HTTP transport could not be set up.");
  transfer.easy = easy;
  const auto address = transfer.uri.ToString();
  curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);

  switch (transfer.method) {
    case HttpMethod::Head:
      curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
      break;
    case HttpMethod::Post:
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.requestBody.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.requestBody.data());
      break;
    case HttpMethod::Get:
      break;
  }

  HttpHeaders headers;
  for (const auto& [name, value] : transfer.headers.Fields())
    if (!transfer.leftOrigin || !IsOriginBound(transfer, name)) headers.Add(name, value);
  for (const auto& [name, value] : transfer.contentHeaders.Fields()) headers.Set(name, value);
  for (const auto& [name, value] : headers.Fields())
    transfer.headerList = curl_slist_append(transfer.headerList, HeaderLine(name, value).c_str());
  // Only what the caller set goes out: no Accept, no Expect, no form Content-Type of curl's own.
  for (const char* name : {"Accept", "Expect", "Content-Type"})
    if (!headers.Contains(name))
      transfer.headerList = curl_slist_append(transfer.headerList, (std::string(name) + ":").c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList);
}

void Release(Transfer& transfer) {
  curl_easy_cleanup(transfer.easy);
  curl_slist_free_all(transfer.headerList);
  transfer.easy = nullptr;
  transfer.headerList = nullptr;
}

class Engine {
 public:
  static Engine& Instance() {
    // Never destroyed: transfers may still finish while static objects are torn down at exit.
    static Engine* engine = new Engine();
    return *engine;
  }

  void Post(std::function<void()> command) {
    {
      std::lock_guard lock(mutex_);
      commands_.push_back(std::move(command));
    }
    curl_multi_wakeup(multi_);
  }

  void Start(std::shared_ptr<Transfer> transfer) {
    Post([this, transfer] {
      transfer->started = true;
      if (transfer->earlyEnd) {
        End(transfer, *transfer->earlyEnd);
        return;
      }
      Add(transfer);
    });
  }

  void Abort(const std::shared_ptr<Transfer>& transfer, std::exception_ptr error) {
    Post([this, transfer, error] { End(transfer, error); });
  }

  // The time-out passed: a transfer that has not answered yet fails.
  void Expire(const std::shared_ptr<Transfer>& transfer) {
    Post([this, transfer] {
      if (transfer->answered) return;
      End(transfer, std::make_exception_ptr(
                        Runtime::TimeoutException("The request to " + transfer->uri.Origin() + " timed out.")));
    });
  }

  void Resume(const std::shared_ptr<Transfer>& transfer) {
    Post([transfer] {
      if (transfer->finished || !transfer->paused) return;
      transfer->paused = false;
      curl_easy_pause(transfer->easy, CURLPAUSE_CONT);
    });
  }

 private:
  Engine() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    std::thread([this] { Loop(); }).detach();
  }

  void Add(const std::shared_ptr<Transfer>& transfer) {
    curl_easy_setopt(transfer->easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(transfer->easy, CURLOPT_CLOSESOCKETFUNCTION, OnCloseSocket);
    curl_easy_setopt(transfer->easy, CURLOPT_CLOSESOCKETDATA, this);
    if (HasSpoiledConnection(transfer->uri.Origin())) curl_easy_setopt(transfer->easy, CURLOPT_FRESH_CONNECT, 1L);
    transfers_.emplace(transfer->easy, transfer);
    curl_multi_add_handle(multi_, transfer->easy);
  }

  void Loop() {
    for (;;) {
      std::vector<std::function<void()>> commands;
      {
        std::lock_guard lock(mutex_);
        commands.swap(commands_);
      }
      for (auto& command : commands) command();

      int running = 0;
      curl_multi_perform(multi_, &running);
      int queued = 0;
      while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto found = transfers_.find(message->easy_handle);
        if (found == transfers_.end()) continue;
        auto transfer = found->second;
        if (transfer->failure)
          End(transfer, transfer->failure);
        else if (transfer->redirectTo)
          Hop(transfer);
        else
          End(transfer, Error(transfer, message->data.result));
      }
      curl_multi_poll(multi_, nullptr, 0, NextWaitMs(), nullptr);
    }
  }

  static std::exception_ptr Failure(const std::shared_ptr<Transfer>& transfer, const std::string& detail) {
    return std::make_exception_ptr(Runtime::HttpRequestException(
        "An error occurred while sending the request to " + transfer->uri.Origin() + ": " + detail,
        transfer->status));
  }

  // The transport's failures in our words. The scheme is checked before curl sees an address, so
  // curl's "unsupported protocol" means a reply that is not HTTP at all.
  static std::string Describe(CURLcode code) {
    switch (code) {
      case CURLE_PARTIAL_FILE:
        return "The response ended before all of its content arrived.";
      case CURLE_UNSUPPORTED_PROTOCOL:
      case CURLE_WEIRD_SERVER_REPLY:
        return "The server's reply is not valid HTTP.";
      case CURLE_COULDNT_RESOLVE_HOST:
        return "The host name could not be resolved.";
      case CURLE_COULDNT_CONNECT:
        return "The server could not be reached.";
      case CURLE_GOT_NOTHING:
        return "The server closed the connection without replying.";
      case CURLE_SEND_ERROR:
      case CURLE_RECV_ERROR:
        return "The connection broke.";
      case CURLE_OPERATION_TIMEDOUT:
        return "The transport timed out.";
      case CURLE_PEER_FAILED_VERIFICATION:
        return "The server's certificate could not be verified.";
      case CURLE_SSL_CONNECT_ERROR:
        return "The secure connection could not be established.";
      default:
        return curl_easy_strerror(code);
    }
  }

  static std::exception_ptr Error(const std::shared_ptr<Transfer>& transfer, CURLcode code) {
    if (code == CURLE_OK) return nullptr;
    return Failure(transfer, Describe(code));
  }

  static int OnCloseSocket(void* engine, curl_socket_t socket) {
    static_cast<Engine*>(engine)->idle_.erase(socket);
    return ::close(socket);
  }

  static curl_socket_t SocketOf(CURL* easy) {
    curl_socket_t socket = CURL_SOCKET_BAD;
    if (!easy || curl_easy_getinfo(easy, CURLINFO_ACTIVESOCKET, &socket) != CURLE_OK) return CURL_SOCKET_BAD;
    return socket;
  }

  // A connection that goes back to curl's pool once its transfer is removed.
  void Remember(const Transfer& transfer) {
    if (auto socket = SocketOf(transfer.easy); socket != CURL_SOCKET_BAD) idle_[socket] = transfer.uri.Origin();
  }

  // A reply that sent more than it announced leaves its excess in the socket, where the next
  // request on that connection would read it as its own reply; curl reuses the connection without
  // looking. Such a connection (or one the server closed) has bytes or an end waiting while idle.
  bool HasSpoiledConnection(const std::string& origin) {
    std::vector<curl_socket_t> busy;
    for (const auto& [easy, transfer] : transfers_) busy.push_back(SocketOf(easy));
    for (const auto& [socket, socketOrigin] : idle_) {
      if (socketOrigin != origin || std::find(busy.begin(), busy.end(), socket) != busy.end()) continue;
      char byte;
      auto got = ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
      if (got >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return true;
    }
    return false;
  }

  // Sends the transfer on to where its redirect points, with the method and headers that hop gets.
  void Hop(const std::shared_ptr<Transfer>& transfer) {
    Remember(*transfer);
    if (transfers_.erase(transfer->easy)) curl_multi_remove_handle(multi_, transfer->easy);
    Release(*transfer);
    Uri next = std::move(*transfer->redirectTo);
    transfer->redirectTo.reset();
    transfer->discarded = 0;
    if (++transfer->hops > kMaxHops) {
      End(transfer, Failure(transfer, "More than " + std::to_string(kMaxHops) + " redirects were followed."));
      return;
    }
    if (next.Scheme() != "http" && next.Scheme() != "https") {
      End(transfer, Failure(transfer, "Only http and https addresses are followed."));
      return;
    }
    const int status = transfer->status;
    if ((status == 303 && transfer->method != HttpMethod::Head) ||
        ((status == 301 || status == 302) && transfer->method == HttpMethod::Post)) {
      transfer->method = HttpMethod::Get;
      transfer->requestBody.clear();
      transfer->contentHeaders = HttpHeaders();
    }
    // A body is meant for the server it was sent to: a password or a client secret must not reach
    // whatever origin a 307 or 308 names. Only the origins are named, never a path or query.
    if (transfer->method == HttpMethod::Post && next.Origin() != transfer->origin) {
      End(transfer, Failure(transfer, "The reply redirected the request and its body to " + next.Origin() +
                                          ", another origin; it was not sent there."));
      return;
    }
    if (next.Origin() != transfer->origin) transfer->leftOrigin = true;
    transfer->uri = std::move(next);
    transfer->status = 0;
    transfer->reason.clear();
    transfer->replyHeaders = HttpHeaders();
    try {
      Configure(*transfer);
    } catch (...) {
      End(transfer, std::current_exception());
      return;
    }
    Add(transfer);
  }

  // Ends a transfer: with its reply, or with `error`.
  void End(const std::shared_ptr<Transfer>& transfer, std::exception_ptr error) {
    if (!transfer->started) {
      if (!transfer->earlyEnd) transfer->earlyEnd = error;
      return;
    }
    if (transfer->finished) return;
    transfer->finished = true;
    if (transfers_.count(transfer->easy)) Remember(*transfer);
    if (transfers_.erase(transfer->easy)) curl_multi_remove_handle(multi_, transfer->easy);
    Release(*transfer);
    StopTimer(*transfer);
    transfer->registration.Dispose();

    if (!error && !transfer->gotResponse) error = Error(transfer, CURLE_GOT_NOTHING);
    transfer->body->Finish(error);
    auto response = std::move(transfer->response);
    if (transfer->answered) return;
    transfer->answered = true;
    if (error)
      Fail(transfer->completion, error);
    else
      Answer(transfer->completion, std::move(response));
  }

  int NextWaitMs() {
    long curlWait = -1;
    curl_multi_timeout(multi_, &curlWait);
    return static_cast<int>(curlWait < 0 ? 1000 : std::min(curlWait, 1000L));
  }

  std::mutex mutex_;
  std::vector<std::function<void()>> commands_;
  CURLM* multi_ = nullptr;
  std::unordered_map<CURL*, std::shared_ptr<Transfer>> transfers_;
  // Sockets of connections that went back to the pool, with their origin; until curl closes them.
  std::unordered_map<curl_socket_t, std::string> idle_;
};

}  // namespace

HttpClient::HttpClient() = default;

void HttpClient::MaxResponseContentBufferSize(std::int64_t bytes) {
  if (bytes <= 0) throw Runtime::ArgumentOutOfRangeException("bytes");
  maxBuffer_ = bytes;
}

Threading::Task<std::shared_ptr<HttpResponseMessage>> HttpClient::SendAsync(
    std::shared_ptr<HttpRequestMessage> request, HttpCompletionOption option,
    Threading::CancellationToken token) {
  using Result = std::shared_ptr<HttpResponseMessage>;
  if (!request) throw Runtime::ArgumentNullException("request");
  const auto& uri = request->RequestUri();
  if (uri.Scheme() != "http" && uri.Scheme() != "https")
    return Threading::Task<>::FromException<Result>(std::make_exception_ptr(Runtime::ArgumentException(
        "Only 'http' and 'https' schemes are allowed.", "requestUri")));
  if (token.IsCancellationRequested()) return Threading::Task<>::FromCanceled<Result>();

  auto transfer = std::make_shared<Transfer>();
  transfer->option = option;
  transfer->uri = uri;
  transfer->origin = uri.Origin();
  transfer->token = token;
  transfer->method = request->Method();
  transfer->policy = request->RedirectPolicy();
  transfer->originBound = request->OriginBoundHeaders();
  transfer->bufferLimit = maxBuffer_;

  for (const auto& [name, value] : defaultHeaders_.Fields())
    if (!request->Headers().Contains(name)) transfer->headers.Add(name, value);
  for (const auto& [name, value] : request->Headers().Fields()) transfer->headers.Add(name, value);
  if (auto content = request->Content()) {
    transfer->contentHeaders = content->Headers();
    transfer->requestBody = content->Bytes();
  }
  Configure(*transfer);

  std::weak_ptr<Transfer> weak = transfer;
  // Set before anything can reach the I/O thread: ending a transfer stops its timer there.
  if (timeout_.count() >= 0) {
    transfer->clock = Threading::Clock::Current();
    transfer->timer = transfer->clock->Schedule(transfer->clock->Now() + timeout_, [weak] {
      if (auto live = weak.lock()) Engine::Instance().Expire(live);
    });
  }

  transfer->body->SetControls(
      [weak] {
        if (auto live = weak.lock()) Engine::Instance().Resume(live);
      },
      [weak] {
        if (auto live = weak.lock())
          Engine::Instance().Abort(live, std::make_exception_ptr(Threading::OperationCanceledException()));
      });
  transfer->registration = token.Register([weak, token] {
    if (auto live = weak.lock())
      Engine::Instance().Abort(live, std::make_exception_ptr(Threading::OperationCanceledException(token)));
  });

  auto result = transfer->completion.GetTask();
  Engine::Instance().Start(transfer);
  return result;
}

Threading::Task<std::shared_ptr<HttpResponseMessage>> HttpClient::GetAsync(const Uri& uri, HttpCompletionOption option,
                                                                           Threading::CancellationToken token) {
  return SendAsync(std::make_shared<HttpRequestMessage>(HttpMethod::Get, uri), option, token);
}

Threading::Task<std::shared_ptr<HttpResponseMessage>> HttpClient::PostAsync(const Uri& uri,
                                                                            std::shared_ptr<HttpContent> content,
                                                                            Threading::CancellationToken token) {
  auto request = std::make_shared<HttpRequestMessage>(HttpMethod::Post, uri);
  request->Content(std::move(content));
  return SendAsync(request, HttpCompletionOption::ResponseContentRead, token);
}

Threading::Task<std::shared_ptr<HttpResponseMessage>> HttpClient::HeadAsync(const Uri& uri,
                                                                            Threading::CancellationToken token) {
  return SendAsync(std::make_shared<HttpRequestMessage>(HttpMethod::Head, uri),
                   HttpCompletionOption::ResponseContentRead, token);
}

}  // namespace Platform::Net
