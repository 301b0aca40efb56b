/*
 * Registers the form's three texts for binding, under the same names that the setters pass to
 * SetProperty.
 */
#include "network/forms/ChangePasswordModel.h"

#include "platform/runtime/TypeBuilder.h"

PLATFORM_TYPE(LumivaPro::Network::ChangePasswordModel) {
  using M = LumivaPro::Network::ChangePasswordModel;
  type.Base<Lumiva::BindableBase>();
  type.Property("Password", &M::Password, &M::Password);
  type.Property("ConfirmPassword", &M::ConfirmPassword, &M::ConfirmPassword);
  type.Property("ErrorMessage", &M::ErrorMessage, &M::ErrorMessage);
}
