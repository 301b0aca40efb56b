/*
 * Keeps the process-wide account state behind a mutex and answers from it who is registered.
 */
#include "network/IAccountState.h"

#include <mutex>

#include "network/User.h"

namespace LumivaPro::Network {

namespace {
std::mutex mutex;
std::shared_ptr<IAccountState> current;
}  // namespace

bool IAccountState::IsRegistered() const {
  auto user = User();
  return user && !Network::User::IsBlank(user->key);
}

std::shared_ptr<IAccountState> IAccountState::Current() {
  std::lock_guard lock(mutex);
  return current;
}

void IAccountState::Current(std::shared_ptr<IAccountState> state) {
  std::lock_guard lock(mutex);
  current = std::move(state);
}

std::shared_ptr<User> IAccountState::RegisteredUser() {
  auto state = Current();
  // Current() has released the mutex by now, and the local `state` keeps the object alive if
  // another thread replaces it.
  if (!state || !state->IsRegistered()) return nullptr;
  return state->User();
}

}  // namespace LumivaPro::Network
