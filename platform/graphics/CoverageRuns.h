#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/graphics/Matrix3x2.h"
#include "platform/graphics/Types.h"
#include "platform/graphics/detail/CoveragePlacement.h"

namespace Platform::Graphics {

class DeviceContext;
class Geometry;
class StrokeStyle;
namespace detail {
class CoverageBlitter;
}

// A filled or stroked geometry's antialiased coverage in a target's device pixels, kept as runs
// along its rows: rasterised once as FillGeometry or DrawGeometry cover it, then laid by
// DeviceContext::FillCoverage at the cost of the pixels it covers alone. Many small shapes
// drawn again at every frame (a mesh of triangles) skip the rasteriser's work per shape.
class CoverageRuns final {
 public:
  // Under `dc`'s transform, DPI and antialias mode, inside its target.
  static std::shared_ptr<const CoverageRuns> Fill(const DeviceContext& dc, const Geometry& geometry);
  // With `style`'s caps and joins (none: flat caps, miter joins). None for a dashed style or one
  // the rasteriser does not stroke itself: draw those with DrawGeometry.
  static std::shared_ptr<const CoverageRuns> Stroke(const DeviceContext& dc, const Geometry& geometry, float width,
                                                    const StrokeStyle* style);

  // Whether `dc` would make the same runs now: the same transform, DPI, antialias mode and
  // target size.
  bool MadeFor(const DeviceContext& dc) const;
  // The stroke width it was made with; 0 for a fill.
  float Width() const { return width_; }
  // Where it lies in the target; empty when it covers nothing.
  const RectI& Pixels() const { return pixels_; }
  std::size_t Bytes() const;

  // One stretch of a row, in target pixels (targets are at most 16,384 a side). A run covered
  // only partly takes its bytes from the coverage, one after another in the order of the runs.
  struct Run {
    std::uint16_t x = 0, y = 0, length = 0;
    bool solid = false;
  };

  // Made only by Fill and Stroke.
  struct Key {};
  explicit CoverageRuns(Key) {}

 private:
  friend class DeviceContext;
  friend class detail::CoverageBlitter;
  const Run* Runs() const { return reinterpret_cast<const Run*>(block_.get()); }
  const std::uint8_t* Coverage() const {
    return reinterpret_cast<const std::uint8_t*>(block_.get()) + sizeof(Run) * count_;
  }
  static std::shared_ptr<const CoverageRuns> Make(const DeviceContext& dc, const Geometry& geometry, float width,
                                                  const StrokeStyle* style);

  // The runs, then the bytes of the partly covered ones, in one block: laid one after another,
  // the shapes of a mesh are read as a stream.
  std::unique_ptr<std::byte[]> block_;
  std::size_t count_ = 0, bytes_ = 0;
  RectI pixels_;
  detail::CoveragePlacement placement_;
  float width_ = 0;
};

}  // namespace Platform::Graphics
