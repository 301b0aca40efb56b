/*
 * Registers a menu entry's text and panel as readable and writable properties on top of the
 * bindable base.
 */
#include "start/preferences/SettingModel.h"

#include "platform/runtime/TypeBuilder.h"

PLATFORM_TYPE(Lumiva::Models::ApplicationSettings::SettingModel) {
  using M = Lumiva::Models::ApplicationSettings::SettingModel;
  type.Base<Lumiva::BindableBase>();
  type.Property("MenuName", &M::MenuName, &M::MenuName);
  type.Property("ViewModel", &M::ViewModel, &M::ViewModel);
}
