#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "shell/Activation.h"

namespace LumivaPro {

// Keeps one running instance per local folder. The first start listens on a Unix-domain socket in a
// private folder (0700, under $XDG_RUNTIME_DIR, else the temporary folder) named from a hash of the
// local folder's path; a later start hands its activation over as one length-prefixed message and
// waits for the acknowledgement.
class SingleInstance {
 public:
  static constexpr std::size_t MaxMessage = 64 * 1024;
  enum class HandOver { Delivered, NoInstance, NoAnswer };

  using Receiver = std::function<void(ActivationRequest)>;

  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  static std::filesystem::path SocketPath(const std::filesystem::path& localFolder);
  // Becomes the instance for `socket`, replacing a socket no process listens on; null when a
  // living instance has it. `receive` runs on the listening thread for each well-formed message
  // from a process of the same user, before the acknowledgement is sent (so it
  // should only post the request to the user-interface thread).
  static std::unique_ptr<SingleInstance> Listen(const std::filesystem::path& socket, Receiver receive);
  // Hands `request` to the instance listening on `socket`, waiting at most `wait` for its answer.
  static HandOver Send(const std::filesystem::path& socket, const ActivationRequest& request,
                       std::chrono::milliseconds wait = std::chrono::seconds(5));

 private:
  SingleInstance(int listener, std::filesystem::path socket, Receiver receive);
  void Serve();
  void Handle(int connection);

  int listener_;
  int wake_[2] = {-1, -1};
  std::filesystem::path socket_;
  Receiver receive_;
  std::thread thread_;
};

}  // namespace LumivaPro
