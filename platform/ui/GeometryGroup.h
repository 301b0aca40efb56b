#pragma once

#include <vector>

#include "platform/ui/FillRule.h"
#include "platform/ui/Geometry.h"

namespace Platform::UI {

// Several geometries filled as one: the group's fill rule decides over all their figures at once.
class GeometryGroup : public Geometry {
 public:
  UI::FillRule FillRule() const;
  void FillRule(UI::FillRule value);
  static const DependencyProperty& FillRuleProperty();

  std::vector<std::shared_ptr<Geometry>>& Children() noexcept { return children_; }
  const std::vector<std::shared_ptr<Geometry>>& Children() const noexcept { return children_; }

  std::shared_ptr<Graphics::Geometry> ToGraphics() const override;

 private:
  std::vector<std::shared_ptr<Geometry>> children_;
};

}  // namespace Platform::UI
