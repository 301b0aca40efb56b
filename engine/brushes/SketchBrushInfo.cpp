/*
 * Fills the polygon table with small random shapes and hands out random whole numbers. Both draw
 * from one shared generator, so the number and order of calls decide what later callers get.
 */
#include "engine/brushes/SketchBrushInfo.h"

#include <algorithm>
#include <cmath>

#include "engine/brushes/CRuntimeRandom.h"
#include "engine/core/XUImage.h"

namespace Inkora {

using Platform::Graphics::PointF;

namespace {

// Each call advances the engine-wide generator that every seeded brush draws from.
double NextRandomFraction() { return CRuntimeRandom::Next() / static_cast<double>(CRuntimeRandom::Max); }

// Offsets are added in double and the result stored as a float.
PointF Moved(PointF p, double dx, double dy) {
  return {static_cast<float>(p.x + dx), static_cast<float>(p.y + dy)};
}

}  // namespace

void SketchBrushInfo::GenerateRandom(std::int32_t maxCount) {
  ThrowIfDisposed();
  const std::int32_t count = std::min<std::int32_t>(maxCount, static_cast<std::int32_t>(PolygonCount));
  for (std::int32_t i = 0; i < count; ++i) {
    Polygon& p = polygons_[static_cast<std::size_t>(i)];
    // k is the number of corners. If all three fractions are 0.5, k is 4, y0 is 2 and x0 is 3,
    // which gives (3, 2), (2.6, 2.7), (3.4, 3.4) and (4.2, 2.9).
    const auto k = static_cast<std::int32_t>(std::trunc(NextRandomFraction() * 3 + 3));
    const double y0 = std::trunc(NextRandomFraction() * 4.5 + 0.5);
    const double x0 = std::trunc(NextRandomFraction() * 4.8 + 0.7);
    p[0] = {static_cast<float>(x0), static_cast<float>(y0)};
    p[1] = Moved(p[0], -0.4, 0.7);
    p[2] = Moved(p[1], 0.8, 0.7);
    if (k == 4) {
      p[3] = Moved(p[2], 0.8, -0.5);
    } else if (k == 5) {
      p[3] = Moved(p[2], 0.8, -0.3);
      p[4] = Moved(p[3], 0.7, -0.8);
    }
  }
  // A count of zero or less changes no polygon, so the version stays.
  if (count > 0) ++version_;
}

float SketchBrushInfo::Random(float min, float max) {
  ThrowIfDisposed();
  // For 1 to 3, a fraction of 0.5 gives 2.5, cut to 2.
  return static_cast<float>(std::trunc(NextRandomFraction() * (double{max} - min + 1) + min));
}

const SketchBrushInfo::Polygon& SketchBrushInfo::PolygonAt(std::size_t index) const {
  ThrowIfDisposed();
  // Throws std::out_of_range for an index of 10 or more.
  return polygons_.at(index);
}

void SketchBrushInfo::Teardown() {
  stream_.reset();
  sketchImage_.reset();
}

}  // namespace Inkora
