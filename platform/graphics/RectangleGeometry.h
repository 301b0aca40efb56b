/*
 * A rectangle geometry made through Create, which keeps the given rectangle readable beside the
 * path held by its base.
 */
#pragma once

#include <memory>

#include "platform/graphics/Geometry.h"

namespace Platform::Graphics {

class RectangleGeometry final : public Geometry {
 public:
  static std::shared_ptr<RectangleGeometry> Create(const RectF& rect);
  const RectF& GetRectangle() const { return rect_; }

 private:
  explicit RectangleGeometry(const RectF& rect);
  RectF rect_;
};

}  // namespace Platform::Graphics
