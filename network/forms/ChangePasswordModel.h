/*
 * Keeps the form's three texts and passes each change through SetProperty with the property's
 * name. Nothing is checked here: the passwords may be empty or differ until the view model's
 * IsValid compares them.
 */
#pragma once

#include <string>

#include "shell/BindableBase.h"

namespace LumivaPro::Network {

// The change-password dialog's form: the new password, its confirmation and the error line.
class ChangePasswordModel : public Lumiva::BindableBase {
 public:
  const std::string& Password() const { return password_; }
  // The name must stay equal to the one registered in the type's property table.
  void Password(std::string value) { SetProperty(password_, std::move(value), "Password"); }
  const std::string& ConfirmPassword() const { return confirmPassword_; }
  void ConfirmPassword(std::string value) { SetProperty(confirmPassword_, std::move(value), "ConfirmPassword"); }
  const std::string& ErrorMessage() const { return errorMessage_; }
  void ErrorMessage(std::string value) { SetProperty(errorMessage_, std::move(value), "ErrorMessage"); }

 private:
  std::string password_;
  std::string confirmPassword_;
  std::string errorMessage_;
};

}  // namespace LumivaPro::Network
