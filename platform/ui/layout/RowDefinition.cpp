/*
 * Backs a grid row's height and limits with dependency properties and registers them by name with
 * the type system. A change needs no layout option in the metadata, since the base class tells the
 * owning grid to measure again.
 */
#include "platform/ui/layout/RowDefinition.h"

#include <limits>

#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

RowDefinition::RowDefinition(GridLength height) { Height(height); }

// By default a row takes one star share and has no upper limit.
PLATFORM_UI_PROPERTY(RowDefinition, GridLength, Height, PropertyMetadata(GridLength::Star()))
PLATFORM_UI_PROPERTY(RowDefinition, double, MinHeight, PropertyMetadata(0.0))
PLATFORM_UI_PROPERTY(RowDefinition, double, MaxHeight, PropertyMetadata(std::numeric_limits<double>::infinity()))

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::RowDefinition) {
  using namespace Platform::UI;
  using D = RowDefinition;
  type.Base<DefinitionBase>();
  RegisterProperty(type, D::HeightProperty(), &D::Height, &D::Height);
  RegisterProperty(type, D::MinHeightProperty(), &D::MinHeight, &D::MinHeight);
  RegisterProperty(type, D::MaxHeightProperty(), &D::MaxHeight, &D::MaxHeight);
  // Has no setter to register, as arrange produces the value.
  type.Property("ActualHeight", &D::ActualHeight);
}
