#pragma once

#include "platform/ui/shapes/DrawingCollection.h"
#include "platform/ui/shapes/FillRule.h"
#include "platform/ui/shapes/Geometry.h"

namespace Platform::UI {

// Several geometries filled as one: the group's fill rule decides over all their figures at once.
class GeometryGroup : public Geometry {
 public:
  UI::FillRule FillRule() const;
  void FillRule(UI::FillRule value);
  static const DependencyProperty& FillRuleProperty();

  DrawingCollection<Geometry>& Children() noexcept { return children_; }
  const DrawingCollection<Geometry>& Children() const noexcept { return children_; }

  std::shared_ptr<Graphics::Geometry> ToGraphics() const override;

 private:
  DrawingCollection<Geometry> children_{*this};
};

}  // namespace Platform::UI
