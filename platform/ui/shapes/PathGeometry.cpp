/*
 * Pairs parsed path figures with a fill rule and produces a graphics path from both on request.
 * The figures are set at construction, while the rule is a dependency property that can change
 * later.
 */
#include "platform/ui/shapes/PathGeometry.h"

#include "platform/graphics/PathGeometry.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(PathGeometry, UI::FillRule, FillRule, PropertyMetadata(UI::FillRule::EvenOdd, PropertyOptions::AffectsRender))

PathGeometry::PathGeometry(Graphics::SvgPathData figures, UI::FillRule rule) : figures_(std::move(figures)) {
  // Set through the property, so the rule is held in one place and ToGraphics reads it back.
  FillRule(rule);
}

std::shared_ptr<Graphics::Geometry> PathGeometry::ToGraphics() const {
  // Nonzero maps to winding, and other values to alternate.
  return figures_.CreatePathGeometry(FillRule() == UI::FillRule::Nonzero ? Graphics::FillMode::Winding
                                                                           : Graphics::FillMode::Alternate);
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::PathGeometry) {
  using namespace Platform::UI;
  type.Base<Geometry>();
  RegisterProperty(type, PathGeometry::FillRuleProperty(), &PathGeometry::FillRule, &PathGeometry::FillRule);
}
