/*
 * Declares a rectangle placed by its own coordinates, usable wherever a Geometry is accepted.
 */
#pragma once

#include "platform/ui/shapes/Geometry.h"

namespace Platform::UI {

class RectangleGeometry : public Geometry {
 public:
  UI::Rect Rect() const;
  void Rect(UI::Rect value);
  static const DependencyProperty& RectProperty();

  std::shared_ptr<Graphics::Geometry> ToGraphics() const override;
};

}  // namespace Platform::UI
