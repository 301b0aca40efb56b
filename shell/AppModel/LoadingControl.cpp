/*
 * Builds the overlay from its markup and reports property changes to bindings. The setters store
 * the value before they call Raise, so a handler that reads the property back gets the new one.
 * The registration at the end gives markup the factory and two of the properties by name.
 */
#include "shell/AppModel/LoadingControl.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/markup/XamlReader.h"

namespace AppModel {

using Platform::UI::XamlReader;

std::shared_ptr<LoadingControl> LoadingControl::Create() {
  auto control = std::make_shared<LoadingControl>();
  XamlReader::LoadComponent(*control, "ms-appx:///AppModel/Contorls/LoadingControl.xaml");
  // The named parts come from the markup, so they can be fetched only after LoadComponent.
  control->layoutRoot_ = XamlReader::GetPart<Platform::UI::Grid>(*control, "LayoutRoot");
  control->progress_ = XamlReader::GetPart<Platform::UI::ProgressBar>(*control, "progress");
  return control;
}

void LoadingControl::Raise(const char* name) {
  // Locking the weak pointer gives a null sender when no shared pointer owns the control, where
  // shared_from_this would throw.
  auto self = weak_from_this().lock();
  propertyChanged_(self, Platform::Runtime::PropertyChangedEventArgs(name));
}

void LoadingControl::IsVisible(bool value) {
  isVisible_ = value;
  Raise("IsVisible");
}

void LoadingControl::Text(std::string value) {
  text_ = std::move(value);
  Raise("Text");
}

void LoadingControl::BackgroundOpacity(double value) {
  backgroundOpacity_ = value;
  Raise("BackgroundOpacity");
}

void LoadingControl::IsTextVisible(Platform::UI::Visibility value) {
  isTextVisible_ = value;
  Raise("IsTextVisible");
}

}  // namespace AppModel

PLATFORM_TYPE(AppModel::LoadingControl) {
  using C = AppModel::LoadingControl;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&C::Create);
  // The casts choose between getter and setter, which share one name; a bare &C::IsVisible would
  // be ambiguous.
  type.Property("IsVisible", static_cast<bool (C::*)() const>(&C::IsVisible), static_cast<void (C::*)(bool)>(&C::IsVisible));
  type.Property("BackgroundOpacity", static_cast<double (C::*)() const>(&C::BackgroundOpacity),
                static_cast<void (C::*)(double)>(&C::BackgroundOpacity));
}
