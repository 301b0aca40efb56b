#pragma once

#include "platform/graphics/SvgPathData.h"
#include "platform/ui/shapes/FillRule.h"
#include "platform/ui/shapes/Geometry.h"

namespace Platform::UI {

// Figures of lines, curves and arcs, as the path mini-language gives them.
class PathGeometry : public Geometry {
 public:
  PathGeometry() = default;
  explicit PathGeometry(Graphics::SvgPathData figures, UI::FillRule rule = UI::FillRule::EvenOdd);

  UI::FillRule FillRule() const;
  void FillRule(UI::FillRule value);
  static const DependencyProperty& FillRuleProperty();

  const Graphics::SvgPathData& Figures() const noexcept { return figures_; }

  std::shared_ptr<Graphics::Geometry> ToGraphics() const override;

 private:
  Graphics::SvgPathData figures_;
};

}  // namespace Platform::UI
