#pragma once

#include <cstddef>
#include <memory>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Matrix3x2.h"
#include "platform/graphics/Types.h"
#include "platform/graphics/detail/CoveragePlacement.h"

namespace Platform::Graphics {

class Brush;
class DeviceContext;
class Geometry;
namespace detail {
class CoverageBlitter;
struct PathData;
}

// A filled or stroked geometry's antialiased coverage, rasterised once in a target's device
// pixels, as FillGeometry and DrawGeometry (plain joins and caps) cover them unclipped. Painted
// through it (DeviceContext::FillCoverage), a pixel comes out as that fill or stroke gives it, whatever clips on whole pixels
// are open: a drawing cut into tiles is the same whichever tiles are drawn, and a mask kept
// between frames draws again without rasterising.
class CoverageMask final {
 public:
  // Under `dc`'s transform, DPI and antialias mode, inside its target; `dc` must be drawing.
  static std::shared_ptr<CoverageMask> Fill(const DeviceContext& dc, const Geometry& geometry);
  static std::shared_ptr<CoverageMask> Stroke(const DeviceContext& dc, const Geometry& geometry, float width);
  ~CoverageMask();
  CoverageMask(const CoverageMask&) = delete;
  CoverageMask& operator=(const CoverageMask&) = delete;

  // Whether `dc` would make the same mask now: the same transform, DPI, antialias mode and
  // target size.
  bool MadeFor(const DeviceContext& dc) const;
  // The same, and made from this outline: a fill, or a stroke `width` wide.
  bool MadeFor(const DeviceContext& dc, const Geometry& geometry, float width = 0) const;
  // Where it lies in the target; empty when it covers nothing.
  const RectI& Pixels() const { return pixels_; }
  std::size_t Bytes() const;

 private:
  friend class DeviceContext;
  friend class detail::CoverageBlitter;
  CoverageMask();
  static std::shared_ptr<CoverageMask> Make(const DeviceContext& dc, const Geometry& geometry, float width);

  std::shared_ptr<Bitmap> alpha_;  // A8, over `pixels_`; none when nothing is covered
  RectI pixels_;
  detail::CoveragePlacement placement_;
  float width_ = 0;  // 0 for a fill
  std::unique_ptr<detail::PathData> path_;
};

}  // namespace Platform::Graphics
