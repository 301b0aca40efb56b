/*
 * Keeps the Content property and the control's child in step. A new value is checked in the
 * changing step, and the child is swapped in the changed step, so an element that is refused never
 * displaces the old child.
 */
#include "platform/ui/ContentControl.h"

#include "platform/ui/PropertyAccessors.h"
#include "platform/ui/TypeRegistration.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(ContentControl, Runtime::Value, Content, PropertyMetadata())

ContentControl::ContentControl() = default;

void ContentControl::OnContentChanged(const Runtime::Value&, const Runtime::Value&) {}

void ContentControl::OnPropertyChanging(const DependencyProperty& property, const Runtime::Value& newValue) {
  Control::OnPropertyChanging(property, newValue);
  if (&property == &ContentProperty()) CheckContent(newValue);
}

void ContentControl::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  Control::OnPropertyChanged(args);
  if (&args.Property() != &ContentProperty()) return;
  // The child is swapped first, so an override of OnContentChanged finds the new one in place.
  ReplaceContent(args.OldValue(), args.NewValue());
  OnContentChanged(args.OldValue(), args.NewValue());
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::ContentControl) {
  using namespace Platform::UI;
  type.Base<Control>();
  RegisterProperty(type, ContentControl::ContentProperty(), &ContentControl::Content, &ContentControl::Content);
}
