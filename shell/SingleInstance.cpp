/*
 * Lets a later start of the program pass its activation to the one already running, over a
 * Unix-domain stream socket. Listen binds the socket and starts a thread that takes one connection
 * at a time: Serve accepts, and Handle checks the peer, reads one message, calls the receiver and
 * answers "1". Send is the other end; it writes a 4-byte big-endian length and then the serialized
 * request. Send and Handle must agree on that layout, on MaxMessage and on the answer byte.
 */
#include "shell/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/StableHash.h"
#include "platform/storage/PrivateFolder.h"

namespace LumivaPro {

namespace {

using Clock = std::chrono::steady_clock;

bool AddressOf(const std::filesystem::path& socket, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  const auto& text = socket.native();
  // Equal length is refused too, since the terminating zero needs a byte. With the 108 bytes Linux
  // gives sun_path, 107 characters fit; the memset above supplies the zero.
  if (text.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, text.c_str(), text.size());
  return true;
}

// Waits for `events` on `fd` until `deadline`; false on time-out.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    // Worked out afresh on each turn, so interrupted polls do not stretch the wait. Less than a
    // millisecond left rounds down to 0 and counts as a time-out.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd entry{fd, events, 0};
    int ready = ::poll(&entry, 1, static_cast<int>(left));
    // poll also reports a hang-up or an error as ready; the recv that follows then turns it into a
    // failure.
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

bool ReadExactly(int fd, char* data, std::size_t size, Clock::time_point deadline) {
  while (size > 0) {
    if (!WaitFor(fd, POLLIN, deadline)) return false;
    auto got = ::recv(fd, data, size, 0);
    if (got < 0 && errno == EINTR) continue;
    // Zero means that the peer closed the connection before the whole size had come.
    if (got <= 0) return false;
    data += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    // MSG_NOSIGNAL makes a closed peer an ordinary error here; without it SIGPIPE would by default
    // end the process.
    auto sent = ::send(fd, data, size, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

int ConnectTo(const std::filesystem::path& socket) {
  sockaddr_un address{};
  if (!AddressOf(socket, address)) return -1;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::filesystem::path SingleInstance::SocketPath(const std::filesystem::path& localFolder) {
  // Normalised so that different spellings give one socket: "/data/x/../app" and "/data/app" have
  // the same key. The work is on the text only, so symbolic links are not resolved.
  auto key = std::filesystem::absolute(localFolder).lexically_normal().string();
  const std::string name = "instance-" + Platform::Runtime::StableHash::Text(key) + ".sock";
  return Platform::Storage::PrivateRuntimeFolder("lumivapro") / name;
}

std::unique_ptr<SingleInstance> SingleInstance::Listen(const std::filesystem::path& socket, Receiver receive) {
  sockaddr_un address{};
  if (!AddressOf(socket, address)) throw Platform::Runtime::ArgumentException("The socket path is too long.", "socket");
  // The second turn is for binding again once a dead instance's socket file has been removed.
  for (int attempt = 0; attempt < 2; ++attempt) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw Platform::Runtime::IOException(std::string("Cannot make a socket: ") + std::strerror(errno));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd, 8) == 0)
      return std::unique_ptr<SingleInstance>(new SingleInstance(fd, socket, std::move(receive)));
    // Saved first, because close may change errno.
    int error = errno;
    ::close(fd);
    if (error != EADDRINUSE) throw Platform::Runtime::IOException(std::string("Cannot listen: ") + std::strerror(error));
    // Someone answers: a living instance. Nobody: a socket left by a dead one, replaced once.
    if (int other = ConnectTo(socket); other >= 0) {
      ::close(other);
      // The probe sent nothing, so the living instance meets the end of the stream in the length
      // prefix and calls no receiver.
      return nullptr;
    }
    ::unlink(socket.c_str());
  }
  return nullptr;
}

SingleInstance::SingleInstance(int listener, std::filesystem::path socket, Receiver receive)
    : listener_(listener), socket_(std::move(socket)), receive_(std::move(receive)) {
  if (::pipe2(wake_, O_CLOEXEC) != 0) {
    ::close(listener_);
    throw Platform::Runtime::IOException("Cannot make a pipe.");
  }
  // Started last, since Serve uses the listener, the pipe and the receiver at once.
  thread_ = std::thread([this] { Serve(); });
}

SingleInstance::~SingleInstance() {
  char stop = 0;
  [[maybe_unused]] auto written = ::write(wake_[1], &stop, 1);
  // The byte in the pipe ends the poll in Serve. The join must come before the closes, or the
  // thread could use a closed descriptor. It also waits for a receiver still running, so the
  // receiver must neither destroy this object nor wait for the thread that does.
  thread_.join();
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
  ::unlink(socket_.c_str());
}

void SingleInstance::Serve() {
  for (;;) {
    std::array<pollfd, 2> entries{pollfd{listener_, POLLIN, 0}, pollfd{wake_[0], POLLIN, 0}};
    if (::poll(entries.data(), entries.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Checked before the listener, so a stop wins over connections that are still queued.
    if (entries[1].revents) return;
    if (!(entries[0].revents & POLLIN)) continue;
    int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    Handle(connection);
    ::close(connection);
  }
}

void SingleInstance::Handle(int connection) {
  ucred peer{};
  socklen_t size = sizeof peer;
  // The user comes from the kernel, not from the message, and is checked before anything is read.
  if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::geteuid()) {
    Platform::Runtime::DiagnosticTrace::Write("instance: a message from another user was dropped");
    return;
  }
  // A sender that stalls must not hold the instance: the whole message comes within a second.
  auto deadline = Clock::now() + std::chrono::seconds(1);
  std::array<unsigned char, 4> prefix{};
  if (!ReadExactly(connection, reinterpret_cast<char*>(prefix.data()), prefix.size(), deadline)) return;
  // Most significant byte first: the bytes 0, 0, 1, 2 give 258.
  std::uint32_t length = (std::uint32_t{prefix[0]} << 24) | (std::uint32_t{prefix[1]} << 16) |
                         (std::uint32_t{prefix[2]} << 8) | prefix[3];
  // Checked before the string is allocated, so the prefix cannot ask for more than 64 KiB; exactly
  // 65536 is still accepted.
  if (length > MaxMessage) {
    Platform::Runtime::DiagnosticTrace::Write("instance: an oversize message was dropped");
    return;
  }
  std::string text(length, '\0');
  if (!ReadExactly(connection, text.data(), text.size(), deadline)) return;
  auto request = ActivationRequest::Parse(text);
  if (!request) {
    Platform::Runtime::DiagnosticTrace::Write("instance: a malformed message was dropped");
    return;
  }
  try {
    receive_(std::move(*request));
  } catch (const std::exception& error) {
    Platform::Runtime::DiagnosticTrace::Write(std::string("instance: an activation could not be taken: ") + error.what());
  }
  // Sent after a receiver that threw as well: the answer says that a well-formed message arrived,
  // not that the activation succeeded.
  WriteAll(connection, "1", 1);
}

SingleInstance::HandOver SingleInstance::Send(const std::filesystem::path& socket, const ActivationRequest& request,
                                              std::chrono::milliseconds wait) {
  auto deadline = Clock::now() + wait;
  int fd = ConnectTo(socket);
  if (fd < 0) return HandOver::NoInstance;
  auto text = request.Serialize();
  auto length = static_cast<std::uint32_t>(text.size());
  // The same byte order as Handle reads: a text of 258 bytes starts with 0, 0, 1, 2.
  std::string message{static_cast<char>(length >> 24), static_cast<char>(length >> 16), static_cast<char>(length >> 8),
                      static_cast<char>(length)};
  message += text;
  char answer = 0;
  // The steps stop at the first failure. A text over MaxMessage is never written and gives
  // NoAnswer.
  bool delivered = text.size() <= MaxMessage && WriteAll(fd, message.data(), message.size()) &&
                   ReadExactly(fd, &answer, 1, deadline) && answer == '1';
  ::close(fd);
  return delivered ? HandOver::Delivered : HandOver::NoAnswer;
}

}  // namespace LumivaPro
