/*
 * Ties a control's single content element to the property system. A change to the content property
 * passes through two hooks: the first checks the new value, the second swaps the old element for
 * the new one. The registration at the end exposes the property by name and marks it as the type's
 * content.
 */
#include "platform/ui/core/UserControl.h"

#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/ContentPropertyAttribute.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(UserControl, std::shared_ptr<UIElement>, Content, PropertyMetadata())

UserControl::UserControl() { IsTabStop(false); }

void UserControl::OnPropertyChanging(const DependencyProperty& property, const Runtime::Value& newValue) {
  Control::OnPropertyChanging(property, newValue);
  // Properties are told apart by address, so ContentProperty() must return the same object on each
  // call.
  if (&property == &ContentProperty()) CheckContent(newValue);
}

void UserControl::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  Control::OnPropertyChanged(args);
  if (&args.Property() == &ContentProperty()) ReplaceContent(args.OldValue(), args.NewValue());
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::UserControl) {
  using namespace Platform::UI;
  type.Base<Control>().Attribute(ContentPropertyAttribute("Content"));
  RegisterProperty(type, UserControl::ContentProperty(), &UserControl::Content, &UserControl::Content);
}
