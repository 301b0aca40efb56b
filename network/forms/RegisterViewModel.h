#pragma once

#include <memory>
#include <string>

#include "platform/threading/Task.h"
#include "shell/ViewModelBase.h"

namespace LumivaPro::Network {

// Backs the sign-up form: marks the missing fields, hints at a short password, signs up with
// e-mail and password and turns a refusal into one line of text. User-interface thread.
class RegisterViewModel : public Lumiva::ViewModelBase {
 public:
  // The shortest password without the hint; the hint never blocks a sign-up.
  static constexpr int minChar = 6;

  explicit RegisterViewModel(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices);

  const std::string& Name() const { return name_; }
  void Name(std::string value) { SetProperty(name_, std::move(value), "Name"); }
  const std::string& UserName() const { return userName_; }
  void UserName(std::string value) { SetProperty(userName_, std::move(value), "UserName"); }
  const std::string& Password() const { return password_; }
  // Also shows the hint for a password that is not empty and shorter than minChar characters.
  void Password(std::string value);
  const std::string& MailAddress() const { return mailAddress_; }
  void MailAddress(std::string value) { SetProperty(mailAddress_, std::move(value), "MailAddress"); }
  const std::string& Message() const { return message_; }
  void Message(std::string value) { SetProperty(message_, std::move(value), "Message"); }

  bool IsPassValidVisible() const { return isPassValidVisible_; }
  void IsPassValidVisible(bool value) { SetProperty(isPassValidVisible_, value, "IsPassValidVisible"); }
  bool IsUserNameEmpty() const { return isUserNameEmpty_; }
  void IsUserNameEmpty(bool value) { SetProperty(isUserNameEmpty_, value, "IsUserNameEmpty"); }
  bool IsPasswordEmpty() const { return isPasswordEmpty_; }
  void IsPasswordEmpty(bool value) { SetProperty(isPasswordEmpty_, value, "IsPasswordEmpty"); }
  bool IsNameEmpty() const { return isNameEmpty_; }
  void IsNameEmpty(bool value) { SetProperty(isNameEmpty_, value, "IsNameEmpty"); }
  bool IsEmailEmpty() const { return isEmailEmpty_; }
  void IsEmailEmpty(bool value) { SetProperty(isEmailEmpty_, value, "IsEmailEmpty"); }

  // True when the user is signed up and signed in; the name is the only optional field.
  Platform::Threading::Task<bool> SignUp();
  void Reset();

 private:
  std::string name_;
  std::string userName_;
  std::string password_;
  std::string mailAddress_;
  std::string message_;
  bool isPassValidVisible_ = false;
  bool isUserNameEmpty_ = false;
  bool isPasswordEmpty_ = false;
  bool isNameEmpty_ = false;
  bool isEmailEmpty_ = false;
};

}  // namespace LumivaPro::Network
