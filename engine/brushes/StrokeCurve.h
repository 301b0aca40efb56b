#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Touch.h"
#include "platform/graphics/CurveMeasure.h"
#include "platform/graphics/PathGeometry.h"

namespace Inkora {

// The smoothed curve the stamp brushes walk: from touch 0 through the midpoints of successive
// touches, one cubic per touch from the second midpoint on (controls: the previous midpoint and
// the touch before). Each segment depends only on its own touches, so a growing stroke only
// appends; a stroke cleared or replaced starts over. Measured as the platform measures a path
// geometry (tolerance 0.25), in double precision.
class StrokeCurve final {
 public:
  // Called for every touch i ≥ 1 newly taken in, with the midpoint before it ((0, 0) for the
  // first) and its own.
  using MidpointTaken = std::function<void(Platform::Graphics::PointF previous, Platform::Graphics::PointF midpoint)>;

  void Update(const std::vector<std::shared_ptr<Touch>>& touches, const MidpointTaken& taken = {});
  double Length() const;
  Platform::Graphics::PointF PointAt(double distance) const;

  // The reference the kept curve is tested against: rebuild a path geometry from every touch at
  // each update and measure it with ComputeLength and ComputePointAtLength.
  void RebuildsGeometry(bool value) { rebuilds_ = value; }

 private:
  Platform::Graphics::CurveMeasure measure_;
  std::size_t count_ = 0;
  std::shared_ptr<Touch> first_;
  Platform::Graphics::PointF previousMidpoint_{};
  bool rebuilds_ = false;
  std::shared_ptr<Platform::Graphics::PathGeometry> geometry_;
};

}  // namespace Inkora
