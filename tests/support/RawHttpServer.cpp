/*
 * Serves raw HTTP from one background thread that polls the listener and the open connections,
 * gathers what arrives and cuts whole requests out of it. Each request is recorded, then passed to
 * the reply function, whose bytes go back unchanged. The test's threads share the records, the
 * connection count and the unasked bytes with that thread under mutex_. The reply function runs on
 * the server thread without that lock, so it may call Requests.
 */
#include "tests/support/RawHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "platform/runtime/Ascii.h"

namespace Lumiva::Testing {

std::vector<std::string> MultipartNames(const std::string& body) {
  std::vector<std::string> names;
  const std::string marker = "name=\"";
  for (auto at = body.find(marker); at != std::string::npos; at = body.find(marker, at + 1)) {
    // In `name="a"; filename="b.txt"` the second match follows an "e" and is skipped, leaving only
    // "a".
    if (at > 0 && body[at - 1] != ' ' && body[at - 1] != ';') continue;  // "filename="
    const auto start = at + marker.size();
    names.push_back(body.substr(start, body.find('"', start) - start));
  }
  return names;
}

namespace {

// The value of a header in a lower-cased head; "" when it is missing.
std::string HeaderValue(const std::string& lowerHead, const std::string& name) {
  // The leading line break ties the match to the start of a header line, and name must be given in
  // lower case. The 3 added below covers the line break and the colon.
  auto at = lowerHead.find("\r\n" + name + ":");
  if (at == std::string::npos) return {};
  at += name.size() + 3;
  auto end = lowerHead.find("\r\n", at);
  std::string value = lowerHead.substr(at, end == std::string::npos ? std::string::npos : end - at);
  value.erase(0, value.find_first_not_of(' '));
  return value;
}

void WriteAll(int socket, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE could end
    // the whole test program.
    auto sent = ::send(socket, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (sent > 0) {
      done += static_cast<std::size_t>(sent);
      continue;
    }
    if (sent < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd out{socket, POLLOUT, 0};
      ::poll(&out, 1, 100);
      continue;
    }
    return;
  }
}

}  // namespace

struct RawHttpServer::Connection {
  int socket = -1;
  std::size_t number = 0;
  // Bytes received but not yet taken by Answer: part of a request, or several in a row.
  std::string buffer;
  // Set once "100 Continue" went out for the request being read, so that further pieces of its
  // body do not trigger it again.
  bool continued = false;
};

std::string RawHttpServer::EmptyReply(const RawExchange&) { return "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"; }

RawHttpServer::RawHttpServer(Reply reply, std::chrono::milliseconds lifetime) : reply_(std::move(reply)) {
  // Non-blocking, so that the accept loop in Serve ends when no client is waiting.
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // The port is left at 0, so the system picks a free one and getsockname tells which.
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0 || ::listen(listener_, 16) != 0) {
    if (listener_ >= 0) ::close(listener_);
    throw std::runtime_error("the raw test server could not listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  const auto end = std::chrono::steady_clock::now() + lifetime;
  // Started here and not in the initialiser list, because mutex_ and the other fields Serve uses
  // are declared after thread_ and must exist first.
  thread_ = std::thread([this, end] { Serve(end); });
}

RawHttpServer::~RawHttpServer() {
  stop_ = true;
  // The thread still polls and accepts on listener_, so it has to end before the descriptor is
  // closed.
  thread_.join();
  ::close(listener_);
}

std::string RawHttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<RawExchange> RawHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t RawHttpServer::Connections() const {
  std::lock_guard lock(mutex_);
  return connections_;
}

void RawHttpServer::SendUnasked(std::string bytes) {
  std::unique_lock lock(mutex_);
  unasked_ = std::move(bytes);
  unaskedPending_ = true;
  unaskedSent_.wait(lock, [this] { return !unaskedPending_ || stop_; });
}

void RawHttpServer::Serve(std::chrono::steady_clock::time_point end) {
  std::vector<std::unique_ptr<Connection>> open;
  // Short polls: the loop notices the destructor's stop within one of them.
  while (!stop_ && std::chrono::steady_clock::now() < end) {
    std::vector<pollfd> watched{{listener_, POLLIN, 0}};
    // Entry i belongs to open[i - 1], entry 0 being the listener. So open must not change until
    // the entries have been handled: finished connections are only marked with -1, erased after
    // the loop, and new ones are accepted last.
    for (const auto& connection : open) watched.push_back({connection->socket, POLLIN, 0});
    {
      std::lock_guard lock(mutex_);
      if (unaskedPending_ && !open.empty()) {
        WriteAll(open.back()->socket, unasked_);
        unaskedPending_ = false;
        unaskedSent_.notify_all();
      }
    }
    if (::poll(watched.data(), watched.size(), 20) <= 0) continue;

    for (std::size_t i = 1; i < watched.size(); ++i) {
      if (!(watched[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      auto& connection = *open[i - 1];
      char chunk[16384];
      auto got = ::recv(connection.socket, chunk, sizeof chunk, 0);
      // Zero means the client closed its side and a negative value is an error; both end the
      // connection.
      bool keep = got > 0;
      if (keep) {
        connection.buffer.append(chunk, static_cast<std::size_t>(got));
        keep = Answer(connection);
      }
      if (!keep) {
        ::close(connection.socket);
        connection.socket = -1;
      }
    }
    std::erase_if(open, [](const auto& connection) { return connection->socket < 0; });

    if (watched[0].revents & POLLIN) {
      for (int socket; (socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        auto connection = std::make_unique<Connection>();
        connection->socket = socket;
        std::lock_guard lock(mutex_);
        connection->number = connections_++;
        open.push_back(std::move(connection));
      }
    }
  }
  for (const auto& connection : open) ::close(connection->socket);
  std::lock_guard lock(mutex_);
  // Releases a SendUnasked still waiting when the loop ends; its bytes are then not written.
  unaskedPending_ = false;
  unaskedSent_.notify_all();
}

bool RawHttpServer::Answer(Connection& connection) {
  // One read may bring several requests, so this goes on until the rest is incomplete and has to
  // wait for more bytes.
  for (;;) {
    auto headEnd = connection.buffer.find("\r\n\r\n");
    if (headEnd == std::string::npos) return true;
    std::string head = connection.buffer.substr(0, headEnd);
    const std::string lower = Platform::Runtime::Ascii::ToLower(head);
    auto lengthText = HeaderValue(lower, "content-length");
    const std::size_t length = lengthText.empty() ? 0 : std::stoul(lengthText);
    // With a head of 100 bytes and a length of 20, the buffer needs 124 bytes, 4 of them for the
    // empty line's separator.
    if (connection.buffer.size() < headEnd + 4 + length) {
      // Such a client may hold back the body until it is told to go on.
      if (!connection.continued && HeaderValue(lower, "expect") == "100-continue") {
        WriteAll(connection.socket, "HTTP/1.1 100 Continue\r\n\r\n");
        connection.continued = true;
      }
      return true;
    }
    RawExchange exchange{head, connection.buffer.substr(headEnd + 4, length), connection.number};
    connection.buffer.erase(0, headEnd + 4 + length);
    connection.continued = false;
    {
      std::lock_guard lock(mutex_);
      // Recorded before the reply is sent, so a test whose client has its answer already finds the
      // request in Requests.
      requests_.push_back(exchange);
    }
    const std::string reply = reply_(exchange);
    WriteAll(connection.socket, reply);
    if (Platform::Runtime::Ascii::ToLower(reply).find("\r\nconnection: close\r\n") != std::string::npos) return false;
  }
}

}  // namespace Lumiva::Testing
