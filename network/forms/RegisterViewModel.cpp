/*
 * Checks the sign-up form, sends it to the account client and words the answer. Each password
 * change recomputes the length hint, independently of SignUp, which tests only for empty fields.
 * SignUp updates the field marks first, then either stops with a message or awaits the client; a
 * refusal's reason code is translated by RefusalText.
 */
#include "network/forms/RegisterViewModel.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "network/accounts/AccountEvents.h"
#include "network/accounts/Tandem.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Network {

using Platform::Threading::Task;

namespace {

// Characters as a person counts them: UTF-8 bytes that start a code point.
std::size_t Characters(std::string_view text) {
  // Continuation bytes have the form 10xxxxxx and are left out. In "café" the last letter is C3
  // A9: C3 masks to C0 and counts, A9 masks to 80 and does not, so five bytes give 4 characters.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The line shown for a refused sign-up, by its reason.
std::string RefusalText(const std::optional<std::string>& reason) {
  // A missing reason equals none of these codes and so reaches the general text at the end, as
  // does an unknown code.
  if (reason == "email_format_incorrect") return "Please enter a valid email address.";
  if (reason == "password_format_incorrect") return "Your password must be at least 6 characters long.Please try another.";
  if (reason == "email_already_exist") return "The email address already exists. Please use a different email address";
  if (reason == "username_already_exist") return "The username already exists. Please use a different username";
  if (reason == "NoInternetConnection") return "Please check your internet connection";
  return "Something went wrong. Please, try again.";
}

}  // namespace

RegisterViewModel::RegisterViewModel(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices)
    : ViewModelBase(std::move(commonServices)) {}

// The hint is derived from the stored value: "abcde" (5) shows it, "abcdef" (6) hides it, and an
// empty password hides it too, so Reset also removes the hint.
void RegisterViewModel::Password(std::string value) {
  SetProperty(password_, std::move(value), "Password");
  IsPassValidVisible(!password_.empty() && Characters(password_) < static_cast<std::size_t>(minChar));
}

Task<bool> RegisterViewModel::SignUp() {
  auto self = shared_from_this();
  // All four marks are set before the test, so every empty field is marked at once and a field
  // filled since the last attempt loses its mark. The name is marked too, although its absence
  // does not stop the sign-up.
  IsUserNameEmpty(UserName().empty());
  IsPasswordEmpty(Password().empty());
  IsEmailEmpty(MailAddress().empty());
  IsNameEmpty(Name().empty());
  if (UserName().empty() || Password().empty() || MailAddress().empty()) {
    Message("Please fill in all the required fields");
    co_return false;
  }
  auto result = co_await Tandem::Current()->SignUpAsync(Name(), MailAddress(), UserName(), Password());
  if (result && result->Success) {
    AccountEvents::LogRegistrationDone(NetworkType::None, "sign_up");
    co_return true;
  }
  // Without a result or a response there is no reason to read, and the general text is used.
  Message(RefusalText(result && result->Responce ? result->Responce->reason() : std::nullopt));
  co_return false;
}

void RegisterViewModel::Reset() {
  UserName(std::string());
  MailAddress(std::string());
  Password(std::string());
  Name(std::string());
  Message(std::string());
}

}  // namespace LumivaPro::Network

PLATFORM_TYPE(LumivaPro::Network::RegisterViewModel) {
  using M = LumivaPro::Network::RegisterViewModel;
  type.Base<Lumiva::ViewModelBase>();
  type.Property("Name", &M::Name, &M::Name);
  type.Property("UserName", &M::UserName, &M::UserName);
  type.Property("Password", &M::Password, &M::Password);
  type.Property("MailAddress", &M::MailAddress, &M::MailAddress);
  type.Property("Message", &M::Message, &M::Message);
  type.Property("IsPassValidVisible", &M::IsPassValidVisible, &M::IsPassValidVisible);
  type.Property("IsUserNameEmpty", &M::IsUserNameEmpty, &M::IsUserNameEmpty);
  type.Property("IsPasswordEmpty", &M::IsPasswordEmpty, &M::IsPasswordEmpty);
  type.Property("IsNameEmpty", &M::IsNameEmpty, &M::IsNameEmpty);
  type.Property("IsEmailEmpty", &M::IsEmailEmpty, &M::IsEmailEmpty);
}
