#pragma once

#include <memory>
#include <mutex>

#include "network/IAccountState.h"
#include "shell/BindableBase.h"

namespace LumivaPro::Network {

// The account client: who is signed in. The request layer reads it on every request to the
// backend, from any thread.
class Tandem : public Lumiva::BindableBase, public IAccountState {
 public:
  // The one account client of the process, registered as the account state on creation.
  static std::shared_ptr<Tandem> Instance();

  std::shared_ptr<Network::User> User() const override;
  // Only the account client's own operations (restore, sign-in, sign-up, log-out) set it.
  // Raises "User" when another record is held afterwards.
  void User(std::shared_ptr<Network::User> user);

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<Network::User> user_;
};

}  // namespace LumivaPro::Network
