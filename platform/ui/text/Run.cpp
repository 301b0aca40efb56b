/*
 * Stores a run's text as a dependency property and reports its changes through NotifyTextChanged.
 */
#include "platform/ui/text/Run.h"

#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(Run, std::string, Text, PropertyMetadata(std::string()))

void Run::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  Inline::OnPropertyChanged(args);
  // Properties are identified by address; a change to another property sends no notice.
  if (&args.Property() == &TextProperty()) NotifyTextChanged();
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::Run) {
  using namespace Platform::UI;
  type.Base<Inline>();
  RegisterProperty(type, Run::TextProperty(), &Run::Text, &Run::Text);
}
