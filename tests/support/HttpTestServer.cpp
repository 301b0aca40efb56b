/*
 * Runs an httplib server on a thread of its own and sends the four registered verbs through
 * Dispatch. Dispatch copies the request into a record, stores it, picks a handler and runs it, on
 * a server thread. The test thread meanwhile registers handlers and reads the records, so both
 * lists are guarded by one mutex. The port is bound in the constructor, so the base address is
 * valid as soon as the object exists.
 */
#include "tests/support/HttpTestServer.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "platform/runtime/Ascii.h"

namespace Lumiva::Testing {

// Header names are compared without regard to case, as HTTP requires. The first match wins when a
// header is repeated.
std::optional<std::string> RecordedRequest::Header(const std::string& name) const {
  for (const auto& [key, value] : Headers)
    if (Platform::Runtime::Ascii::EqualsIgnoreCase(key, name)) return value;
  return std::nullopt;
}

std::vector<std::string> RecordedRequest::QueryKeys() const {
  std::vector<std::string> keys;
  std::size_t start = 0;
  // "a=1&b&c=3" gives a, b and c: a key without an equals sign is taken whole. Keys stay as they
  // were sent, with their escapes, and repeated ones are kept.
  while (start < RawQuery.size()) {
    auto end = RawQuery.find('&', start);
    if (end == std::string::npos) end = RawQuery.size();
    const auto pair = RawQuery.substr(start, end - start);
    keys.push_back(pair.substr(0, pair.find('=')));
    start = end + 1;
  }
  return keys;
}

std::optional<std::string> RecordedRequest::Field(const std::string& name) const {
  for (const auto& [key, value] : Fields)
    if (key == name) return value;
  return std::nullopt;
}

// The pointer leads into this record's own Parts, so it holds only while the record lives and that
// list is unchanged.
const RecordedPart* RecordedRequest::Part(const std::string& name) const {
  for (const auto& part : Parts)
    if (part.Name == name) return &part;
  return nullptr;
}

HttpTestServer::HttpTestServer() {
  auto dispatch = [this](const httplib::Request& request, httplib::Response& response) {
    Dispatch(request, response);
  };
  server_.Get(".*", dispatch);
  server_.Post(".*", dispatch);
  server_.Put(".*", dispatch);
  server_.Delete(".*", dispatch);
  // One exchange per connection, so stopping never waits for an idle keep-alive connection.
  server_.set_keep_alive_max_count(1);
  port_ = server_.bind_to_any_port("127.0.0.1");
  // Throwing here is possible without cleanup because the thread has not been started.
  if (port_ <= 0) throw std::runtime_error("the test server could not bind to 127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // The socket is bound already, so connections queue up even before the loop runs; waiting for it
  // only keeps stop() from racing the start.
  while (!server_.is_running()) std::this_thread::yield();
}

HttpTestServer::~HttpTestServer() {
  // Stopping makes the listening loop return, which lets the join finish. The join must come
  // before the members go, as the thread uses them, and destroying a joinable std::thread ends the
  // process.
  server_.stop();
  if (thread_.joinable()) thread_.join();
}

std::string HttpTestServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void HttpTestServer::Handle(const std::string& method, const std::string& path, Handler handler) {
  std::lock_guard lock(mutex_);
  std::erase_if(handlers_, [&](const auto& entry) {
    return std::get<0>(entry) == method && std::get<1>(entry) == path;
  });
  handlers_.emplace_back(method, path, std::move(handler));
}

// Gives a copy, so the caller can go through it while further requests arrive.
std::vector<RecordedRequest> HttpTestServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t HttpTestServer::CountRequests(const std::string& path) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(requests_.begin(), requests_.end(),
                                                [&](const RecordedRequest& r) { return r.Path == path; }));
}

void HttpTestServer::Dispatch(const httplib::Request& request, httplib::Response& response) {
  RecordedRequest recorded;
  recorded.Method = request.method;
  recorded.Path = request.path;
  recorded.Target = request.target;
  // The query is cut from the raw target, because the parsed parameters have lost their order and
  // escapes.
  if (auto question = request.target.find('?'); question != std::string::npos)
    recorded.RawQuery = request.target.substr(question + 1);
  recorded.Body = request.body;
  for (const auto& [name, value] : request.headers) recorded.Headers.emplace_back(name, value);
  for (const auto& [name, value] : request.params) recorded.Fields.emplace_back(name, value);
  for (const auto& [name, file] : request.files)
    recorded.Parts.push_back({file.name, file.filename, file.content_type, file.content});

  // The handler is copied out under the lock and run after it is released. A handler that waits
  // for the test therefore does not block Requests, Handle or other requests.
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    // Recorded before the handler runs, so a test can see a request whose reply is still held
    // back.
    requests_.push_back(recorded);
    // The exact path first, else the longest prefix ("/photos/*"; "*" alone takes any path).
    std::size_t matched = 0;
    for (const auto& [method, path, candidate] : handlers_) {
      if (method != "*" && method != request.method) continue;
      if (path == request.path) {
        handler = candidate;
        // The largest possible value marks an exact match, which no prefix found later may
        // displace.
        matched = std::string::npos;
      } else if (!path.empty() && path.back() == '*' && matched != std::string::npos && path.size() > matched &&
                 request.path.starts_with(std::string_view(path).substr(0, path.size() - 1))) {
        handler = candidate;
        matched = path.size();
      }
    }
  }
  if (handler) {
    handler(recorded, response);
  } else {
    response.status = 404;
    response.set_content("not found", "text/plain");
  }
}

}  // namespace Lumiva::Testing
