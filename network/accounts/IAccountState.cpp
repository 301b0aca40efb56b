/*
 * Holds the process-wide account state in one slot. RegisteredUser copies the slot into a local
 * pointer, then checks and asks that same state.
 */
#include "network/accounts/IAccountState.h"

#include "platform/runtime/GlobalSlot.h"

#include "network/accounts/User.h"

namespace LumivaPro::Network {

namespace {
Platform::Runtime::GlobalSlot<std::shared_ptr<IAccountState>> current;
}  // namespace

bool IAccountState::IsRegistered() const {
  // Read once, so the null test and the key test see the same record.
  auto user = User();
  return user && !Network::User::IsBlank(user->key);
}

std::shared_ptr<IAccountState> IAccountState::Current() {
  return current.Get();
}

void IAccountState::Current(std::shared_ptr<IAccountState> state) {
  current.Set(std::move(state));
}

std::shared_ptr<User> IAccountState::RegisteredUser() {
  auto state = Current();
  if (!state || !state->IsRegistered()) return nullptr;
  return state->User();
}

}  // namespace LumivaPro::Network
