#pragma once

#include <memory>

#include "platform/ui/core/FrameworkElement.h"

namespace Platform::Graphics {
class Geometry;
}

namespace Platform::UI {

class Brush;

// An element drawn from a geometry. It takes hits inside its filled area; without a fill it
// takes none.
class Shape : public FrameworkElement {
 public:
  std::shared_ptr<Brush> Fill() const;
  void Fill(std::shared_ptr<Brush> value);
  std::shared_ptr<Brush> Stroke() const;
  void Stroke(std::shared_ptr<Brush> value);
  double StrokeThickness() const;
  void StrokeThickness(double value);

  static const DependencyProperty& FillProperty();
  static const DependencyProperty& StrokeProperty();
  static const DependencyProperty& StrokeThicknessProperty();

  // The shape's outline in its own coordinates, for its present size; null for none.
  virtual std::shared_ptr<Graphics::Geometry> RenderedGeometry() const = 0;

 protected:
  Shape() = default;
  bool HitTestCore(Point local) const override;
};

}  // namespace Platform::UI
