/*
 * Backs a grid column's width and limits with dependency properties and registers them by name
 * with the type system. The metadata carries no layout option, because
 * DefinitionBase::OnPropertyChanged already invalidates the owning grid on a change.
 */
#include "platform/ui/layout/ColumnDefinition.h"

#include <limits>

#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

ColumnDefinition::ColumnDefinition(GridLength width) { Width(width); }

// A column left alone takes one star share, with no upper limit.
PLATFORM_UI_PROPERTY(ColumnDefinition, GridLength, Width, PropertyMetadata(GridLength::Star()))
PLATFORM_UI_PROPERTY(ColumnDefinition, double, MinWidth, PropertyMetadata(0.0))
PLATFORM_UI_PROPERTY(ColumnDefinition, double, MaxWidth, PropertyMetadata(std::numeric_limits<double>::infinity()))

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::ColumnDefinition) {
  using namespace Platform::UI;
  using D = ColumnDefinition;
  type.Base<DefinitionBase>();
  RegisterProperty(type, D::WidthProperty(), &D::Width, &D::Width);
  RegisterProperty(type, D::MinWidthProperty(), &D::MinWidth, &D::MinWidth);
  RegisterProperty(type, D::MaxWidthProperty(), &D::MaxWidth, &D::MaxWidth);
  // Registered with a getter alone, since layout computes this value.
  type.Property("ActualWidth", &D::ActualWidth);
}
