#pragma once

#include <memory>

#include "network/requests/NetworkType.h"
#include "network/replies/Response.h"
#include "platform/runtime/Object.h"

namespace LumivaPro::Network {

// The result of every sign-in, sign-up, refresh and log-out.
class LoginStateEventArgs : public Platform::Runtime::Object {
 public:
  enum class State { Login = 0, Register = 1, Refresh = 2, Logout = 3 };

  bool Success = false;
  // Set only by the social sign-in, when there is no connection.
  bool Canceled = false;
  State LoginState = State::Login;
  // The backend's reply, the signed-in user, or a local failure whose reason is a code.
  std::shared_ptr<Response> Responce;
  std::shared_ptr<Platform::Runtime::Object> Data;
  NetworkType Provider = NetworkType::None;

  static std::shared_ptr<LoginStateEventArgs> Make(bool success, State state, NetworkType provider = NetworkType::None,
                                                   std::shared_ptr<Response> responce = nullptr) {
    auto result = std::make_shared<LoginStateEventArgs>();
    result->Success = success;
    result->LoginState = state;
    result->Provider = provider;
    result->Responce = std::move(responce);
    return result;
  }
};

}  // namespace LumivaPro::Network
