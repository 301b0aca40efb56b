/*
 * A rounded rectangle geometry made through Create, which keeps the given shape, radii included,
 * readable beside the path held by its base.
 */
#pragma once

#include <memory>

#include "platform/graphics/Geometry.h"

namespace Platform::Graphics {

class RoundedRectangleGeometry final : public Geometry {
 public:
  static std::shared_ptr<RoundedRectangleGeometry> Create(const RoundedRect& rounded);
  const RoundedRect& GetRoundedRectangle() const { return rounded_; }

 private:
  explicit RoundedRectangleGeometry(const RoundedRect& rounded);
  RoundedRect rounded_;
};

}  // namespace Platform::Graphics
