#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Lumiva::Testing {

// The names of a multipart body's parts, in the order the body holds them.
std::vector<std::string> MultipartNames(const std::string& body);

// One request as its bytes came: the head without its final empty line, and the body.
struct RawExchange {
  std::string Head;
  std::string Body;
  // Which accepted connection carried it, counted from 0.
  std::size_t Connection = 0;
};

// An HTTP/1.1 server on 127.0.0.1 that keeps every request's bytes as they came and answers with
// the bytes a test gives: for what HttpTestServer parses away (multipart bodies) or will not send
// (a reply longer than it announces). Connections are kept open unless a reply says
// "Connection: close". It stops when destroyed, or by itself once `lifetime` has passed, so a
// test that forgets a client never hangs in the destructor.
class RawHttpServer {
 public:
  using Reply = std::function<std::string(const RawExchange&)>;

  // "200 OK" with an empty body.
  static std::string EmptyReply(const RawExchange&);

  explicit RawHttpServer(Reply reply = EmptyReply,
                         std::chrono::milliseconds lifetime = std::chrono::seconds(60));
  ~RawHttpServer();
  RawHttpServer(const RawHttpServer&) = delete;
  RawHttpServer& operator=(const RawHttpServer&) = delete;

  // "http://127.0.0.1:<port>"
  std::string BaseUrl() const;
  std::vector<RawExchange> Requests() const;
  std::size_t Connections() const;
  // Writes `bytes` on the newest open connection, unasked, and returns once they are written.
  void SendUnasked(std::string bytes);

 private:
  struct Connection;
  void Serve(std::chrono::steady_clock::time_point end);
  // Takes every whole request out of the connection's buffer; false once the connection is done.
  bool Answer(Connection& connection);

  Reply reply_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<RawExchange> requests_;
  std::size_t connections_ = 0;
  std::string unasked_;
  bool unaskedPending_ = false;
  std::condition_variable unaskedSent_;
};

}  // namespace Lumiva::Testing
