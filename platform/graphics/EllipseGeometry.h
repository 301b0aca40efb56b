/*
 * Adds to Geometry a shape made from an ellipse, which it keeps so that callers can read it back.
 */
#pragma once

#include <memory>

#include "platform/graphics/Geometry.h"

namespace Platform::Graphics {

class EllipseGeometry final : public Geometry {
 public:
  static std::shared_ptr<EllipseGeometry> Create(const Ellipse& ellipse);
  const Ellipse& GetEllipse() const { return ellipse_; }

 private:
  explicit EllipseGeometry(const Ellipse& ellipse);
  Ellipse ellipse_;
};

}  // namespace Platform::Graphics
