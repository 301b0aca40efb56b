/*
 * Creates the single account client and swaps its user under a mutex, announcing the change
 * afterwards.
 */
#include "network/Tandem.h"

#include "network/User.h"

namespace LumivaPro::Network {

std::shared_ptr<Tandem> Tandem::Instance() {
  static const std::shared_ptr<Tandem> instance = [] {
    auto created = std::make_shared<Tandem>();
    IAccountState::Current(created);
    return created;
  }();
  return instance;
}

std::shared_ptr<User> Tandem::User() const {
  std::lock_guard lock(mutex_);
  return user_;
}

void Tandem::User(std::shared_ptr<Network::User> user) {
  {
    std::lock_guard lock(mutex_);
    if (user_ == user) return;
    user_ = std::move(user);
  }
  // Raised after the lock is released, because a handler that reads User() would otherwise block
  // on the same mutex.
  NotifyPropertyChanged("User");
}

}  // namespace LumivaPro::Network
