/*
 * Fills the profile fields from a user and records later edits for sending. The setters pass
 * through Edit, which keeps field, change record and notification in step; after a successful save
 * ForgetChanges drops what was sent.
 */
#include "start/preferences/UserSettingsModel.h"

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Models::ApplicationSettings {

UserSettingsModel::UserSettingsModel(const std::shared_ptr<Network::User>& user) {
  if (!user) return;
  // Written to the fields directly, not through Edit, so loading a user records no change.
  userName_ = user->username().value_or("");
  name_ = user->name().value_or("");
  email_ = user->email.value_or("");
  about_ = user->status_message().value_or("");
}

void UserSettingsModel::Edit(std::string& field, std::string value, const std::string& key) {
  if (field == value) return;
  // Recorded before the next line moves the value away; the notification comes last, so listeners
  // read the new text.
  changedProperties_.Set(key, value);
  field = std::move(value);
  NotifyPropertyChanged(key);
}

void UserSettingsModel::ForgetChanges(const Network::RequestPropertyMap& sent) {
  // If "Ann" was sent as the name and "Anna" typed meanwhile, the values differ and the name stays
  // recorded. `sent` must be a separate map, since entries are removed during the loop.
  for (const auto& [key, value] : sent)
    if (changedProperties_.TryGet(key) == value) changedProperties_.Remove(key);
}

}  // namespace LumivaPro::Models::ApplicationSettings

PLATFORM_TYPE(LumivaPro::Models::ApplicationSettings::UserSettingsModel) {
  using M = LumivaPro::Models::ApplicationSettings::UserSettingsModel;
  type.Base<Lumiva::BindableBase>();
  type.Property("UserName", &M::UserName, &M::UserName);
  type.Property("Name", &M::Name, &M::Name);
  type.Property("Email", &M::Email, &M::Email);
  type.Property("Password", &M::Password, &M::Password);
  type.Property("ConfirmPassword", &M::ConfirmPassword, &M::ConfirmPassword);
  type.Property("About", &M::About, &M::About);
}
