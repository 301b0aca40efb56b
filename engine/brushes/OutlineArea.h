#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Touch.h"
#include "platform/graphics/PathGeometry.h"
#include "platform/graphics/Types.h"

namespace Inkora {

// The area a filled selection outline encloses (cubic Béziers through the touches, as the triangle
// brushes build the outline, filled even-odd), flattened far finer than the graphics platform's
// tolerance. It answers whether a triangle's area meets the outline's only where the answer is
// certain: the triangle lies wholly inside or outside with the outline's edge well clear of it,
// or a disk well inside both exists. Near the edge it is unsure and the platform's own relation
// decides, so the answers always agree with Geometry::CompareWithGeometry != Disjoint.
class OutlineArea {
 public:
  enum class Verdict { Meets, Misses, Unsure };

  explicit OutlineArea(const std::vector<std::shared_ptr<Touch>>& touches);

  // The selection outline through the touches as the triangle brushes hand it to the platform:
  // from the first touch, a cubic Bézier through each next three, filled or hollow.
  static std::shared_ptr<Platform::Graphics::PathGeometry> Outline(const std::vector<std::shared_ptr<Touch>>& touches,
                                                                   bool filled);

  Verdict Classify(const std::array<Platform::Graphics::PointF, 3>& corners) const;

 public:
  struct Segment {
    double ax, ay, bx, by;
  };

 private:
  bool EdgeNear(const double* x, const double* y) const;
  bool Inside(double x, double y) const;
  double DistanceToEdge(double x, double y, double reach) const;
  std::int32_t Column(double x) const;
  std::int32_t Row(double y) const;

  bool usable_ = false;
  std::vector<Segment> segments_;
  double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;  // the polygon's bounds
  std::int32_t columns_ = 0, rows_ = 0;
  // Per grid cell, the segments whose bounds widened by the margin reach into it.
  std::vector<std::vector<std::uint32_t>> cells_;
  // Per grid row, the segments whose vertical extent reaches into it.
  std::vector<std::vector<std::uint32_t>> bands_;
};

}  // namespace Inkora
