#pragma once

#include <httplib.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Lumiva::Testing {

struct RecordedPart {
  std::string Name;
  std::string FileName;
  std::string ContentType;
  std::string Content;
};

// One request as the test server received it.
struct RecordedRequest {
  std::string Method;
  std::string Path;
  // The request target as it was sent, before the server decoded its escapes.
  std::string Target;
  std::string RawQuery;  // without "?"
  std::string Body;
  std::vector<std::pair<std::string, std::string>> Headers;
  // Fields of a form body, and of the query.
  std::vector<std::pair<std::string, std::string>> Fields;
  std::vector<RecordedPart> Parts;

  std::optional<std::string> Header(const std::string& name) const;
  std::optional<std::string> Field(const std::string& name) const;
  // The query's keys in the order they were sent (Fields are sorted).
  std::vector<std::string> QueryKeys() const;
  const RecordedPart* Part(const std::string& name) const;
};

// An HTTP server on 127.0.0.1 at a free port, for the lifetime of a test. It records every request
// and answers from handlers the test registers; anything unhandled gets 404.
class HttpTestServer {
 public:
  using Handler = std::function<void(const RecordedRequest&, httplib::Response&)>;

  HttpTestServer();
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  // "http://127.0.0.1:<port>"
  std::string BaseUrl() const;
  int Port() const { return port_; }

  // Answers requests of `method` ("GET", "POST", ...; "*" for any) for exactly `path`, or, for a
  // `path` ending in "*", for every path it begins (the exact path and then the longest such
  // prefix win). A later registration for the same method and path replaces the earlier one.
  void Handle(const std::string& method, const std::string& path, Handler handler);

  std::vector<RecordedRequest> Requests() const;
  std::size_t CountRequests(const std::string& path) const;

 private:
  void Dispatch(const httplib::Request& request, httplib::Response& response);

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<RecordedRequest> requests_;
  std::vector<std::tuple<std::string, std::string, Handler>> handlers_;
};

}  // namespace Lumiva::Testing
