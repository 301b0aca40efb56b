/*
 * Passes a property change on a row or column definition to the owning grid as a request for a new
 * measure.
 */
#include "platform/ui/layout/DefinitionBase.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/UIElement.h"

namespace Platform::UI {

void DefinitionBase::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  DependencyObject::OnPropertyChanged(args);
  // Null while the definition is in no grid.
  if (owner_) owner_->InvalidateMeasure();
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::DefinitionBase) { type.Base<Platform::UI::DependencyObject>(); }
