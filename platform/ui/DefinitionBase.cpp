/*
 * Has the owning element measured again after any property change of a definition; one without an
 * owner gets only the base handling.
 */
#include "platform/ui/DefinitionBase.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/UIElement.h"

namespace Platform::UI {

void DefinitionBase::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  DependencyObject::OnPropertyChanged(args);
  if (owner_) owner_->InvalidateMeasure();
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::DefinitionBase) { type.Base<Platform::UI::DependencyObject>(); }
