/*
 * Merges the children's figures into one graphics path, so that a single fill rule covers them
 * all. The path is built anew on each call by streaming the children in order into one sink.
 */
#include "platform/ui/shapes/GeometryGroup.h"

#include "platform/graphics/PathGeometry.h"
#include "platform/ui/core/ContentPropertyAttribute.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(GeometryGroup, UI::FillRule, FillRule, PropertyMetadata(UI::FillRule::EvenOdd, PropertyOptions::AffectsRender))

std::shared_ptr<Graphics::Geometry> GeometryGroup::ToGraphics() const {
  auto combined = Graphics::PathGeometry::Create();
  // The sink stays open across all the children; null children are skipped.
  auto sink = combined->Open();
  for (const auto& child : children_)
    if (child) child->ToGraphics()->Stream(*sink);
  // Each child wrote its own mode; the group's decides over all the figures.
  sink->SetFillMode(FillRule() == UI::FillRule::Nonzero ? Graphics::FillMode::Winding : Graphics::FillMode::Alternate);
  // The fill mode is set before the sink is closed.
  sink->Close();
  return combined;
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::GeometryGroup) {
  using namespace Platform::UI;
  // Names Children as the content property.
  type.Base<Geometry>().Attribute(ContentPropertyAttribute("Children"));
  RegisterProperty(type, GeometryGroup::FillRuleProperty(), &GeometryGroup::FillRule, &GeometryGroup::FillRule);
}
