#pragma once

#include <memory>
#include <string>

#include "network/accounts/User.h"
#include "network/requests/RequestPropertyMap.h"
#include "shell/BindableBase.h"

namespace LumivaPro::Models::ApplicationSettings {

// The profile fields being edited, filled from a user, with every edit made after construction
// recorded under its change key (the backend's field name; "ConfirmPassword" for the
// confirmation), in the order first edited. A field typed back to its old value stays recorded.
// A change is notified under the same key. User-interface thread.
class UserSettingsModel : public Lumiva::BindableBase {
 public:
  // A user without a record (nobody signed in) gives empty fields.
  explicit UserSettingsModel(const std::shared_ptr<Network::User>& user);

  const Network::RequestPropertyMap& ChangedProperties() const { return changedProperties_; }
  // Forgets the recorded changes that still hold the values in `sent`; a field edited again since
  // stays recorded.
  void ForgetChanges(const Network::RequestPropertyMap& sent);

  const std::string& UserName() const { return userName_; }
  void UserName(std::string value) { Edit(userName_, std::move(value), "username"); }
  const std::string& Name() const { return name_; }
  void Name(std::string value) { Edit(name_, std::move(value), "name"); }
  const std::string& Email() const { return email_; }
  void Email(std::string value) { Edit(email_, std::move(value), "email"); }
  const std::string& Password() const { return password_; }
  void Password(std::string value) { Edit(password_, std::move(value), "password"); }
  const std::string& ConfirmPassword() const { return confirmPassword_; }
  void ConfirmPassword(std::string value) { Edit(confirmPassword_, std::move(value), "ConfirmPassword"); }
  const std::string& About() const { return about_; }
  void About(std::string value) { Edit(about_, std::move(value), "status_message"); }

 private:
  void Edit(std::string& field, std::string value, const std::string& key);

  Network::RequestPropertyMap changedProperties_;
  std::string userName_;
  std::string name_;
  std::string email_;
  std::string password_;
  std::string confirmPassword_;
  std::string about_;
};

}  // namespace LumivaPro::Models::ApplicationSettings
