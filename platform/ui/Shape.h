#pragma once

#include <memory>

#include "platform/ui/FrameworkElement.h"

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
  // The box with room for a stroke reaching past it.
  Rect DrawingBounds() const override;

 protected:
  Shape() = default;
  static Rect Inflated(const Rect& rect, double by);
  bool HitTestCore(Point local) const override;
};

}  // namespace Platform::UI
