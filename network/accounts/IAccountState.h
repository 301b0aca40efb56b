#pragma once

#include <memory>

namespace LumivaPro::Network {

class User;

// Who is signed in, as the user records and the URL builders need to know it. The account client
// implements it and registers itself when it is created; until then nobody is signed in.
class IAccountState {
 public:
  virtual ~IAccountState() = default;

  // The signed-in user, or null.
  virtual std::shared_ptr<Network::User> User() const = 0;
  // A user is held and its API key is not blank.
  bool IsRegistered() const;

  // The registered account client; null before one registered.
  static std::shared_ptr<IAccountState> Current();
  static void Current(std::shared_ptr<IAccountState> state);
  // The signed-in user when IsRegistered holds for the registered client, else null.
  static std::shared_ptr<Network::User> RegisteredUser();
};

}  // namespace LumivaPro::Network
