/*
 * Rasterises a filled or stroked path into an A8 bitmap laid on whole target pixels and keeps what
 * it was made from, so that a later draw can tell whether the bitmap still holds. Fill and Stroke
 * boil their arguments down to one width, and Make does the work for both. That width, the
 * placement and a copy of the path are what MadeFor compares. A shape that covers nothing still
 * gives a mask, one without a bitmap.
 */
#include "platform/graphics/CoverageMask.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/detail/Cairo.h"
#include "platform/graphics/detail/DeviceClip.h"
#include "platform/graphics/detail/PathData.h"
#include "platform/graphics/detail/Rects.h"
#include "platform/graphics/detail/Stroker.h"

namespace Platform::Graphics {

namespace {

// Exact comparison with no tolerance. The figure counts are compared first, which also keeps
// b.figures[i] in range in the loop.
bool Same(const detail::PathData& a, const detail::PathData& b) {
  if (a.fillMode != b.fillMode || a.figures.size() != b.figures.size()) return false;
  for (std::size_t i = 0; i < a.figures.size(); ++i) {
    const detail::PathFigure &x = a.figures[i], &y = b.figures[i];
    if (x.filled != y.filled || x.closed != y.closed || x.dashStart != y.dashStart || x.points != y.points ||
        x.segments != y.segments)
      return false;
  }
  return true;
}


}  // namespace

CoverageMask::CoverageMask() = default;
CoverageMask::~CoverageMask() = default;

std::shared_ptr<CoverageMask> CoverageMask::Fill(const DeviceContext& dc, const Geometry& geometry) {
  return Make(dc, geometry, 0);
}

std::shared_ptr<CoverageMask> CoverageMask::Stroke(const DeviceContext& dc, const Geometry& geometry, float width) {
  // Written as a negation so that NaN, which fails every comparison, is caught too. Widths of 0,
  // -2 or infinity all become -1, because a 0 handed to Make would mean a fill.
  if (!(width > 0) || !std::isfinite(width)) width = -1;  // a stroke that draws nothing
  return Make(dc, geometry, width);
}

// The path goes through the device context's own clipping to the target and through cairo's
// rasteriser, into an A8 bitmap whose corner lies on a whole target pixel: moved by whole pixels,
// a path's coverage moves exactly, so the mask holds what the target would get.
std::shared_ptr<CoverageMask> CoverageMask::Make(const DeviceContext& dc, const Geometry& geometry, float width) {
  if (!dc.IsDrawing()) throw GraphicsException(ErrorCode::WrongState, "Coverage made outside BeginDraw and EndDraw");
  const auto& target = dc.Target();
  if (!target) throw GraphicsException(ErrorCode::NoTarget, "The device context has no target");
  const detail::PathData& path = geometry.Path();
  path.CheckFinite();
  std::shared_ptr<CoverageMask> mask(new CoverageMask());
  // Placement, width and path are recorded before the early returns, so that an empty mask can
  // answer MadeFor as well.
  mask->placement_ = detail::CoveragePlacement::Of(dc);
  mask->width_ = width;
  // The mask's own copy: comparing later does not need the geometry passed here to be still alive.
  mask->path_ = std::make_unique<detail::PathData>(path);
  const auto shape = detail::PlaceCoverage(path, mask->placement_, width, nullptr);
  if (!shape) return mask;
  const cairo_matrix_t& device = shape->device;
  // When placing the path has cut it to the target, the cut version is drawn, but the fill mode
  // below still comes from the original.
  const detail::PathData& drawn = shape->placed.clipped ? *shape->placed.clipped : path;
  const RectI& area = shape->placed.area;
  if (area.IsEmpty()) return mask;

  BitmapProperties properties;
  properties.format = PixelFormat::A8Premultiplied;
  properties.options = BitmapOptions::None;
  auto alpha = Bitmap::Create({static_cast<std::uint32_t>(area.Width()), static_cast<std::uint32_t>(area.Height())},
                              properties);
  // For an area starting at (10, 20), the offset set below puts target pixel (10, 20) on the
  // bitmap's pixel (0, 0).
  cairo_surface_t* surface = detail::CairoSurface(*alpha);
  // The offset moves device coordinates by whole pixels after the transform, as cairo rounds them.
  cairo_surface_set_device_offset(surface, -area.left, -area.top);
  const cairo_status_t status =
      detail::DrawCoverage(surface, drawn, path.fillMode, device, mask->placement_.aliased, width, nullptr);
  // Taken off before the status is looked at, so it is gone whether drawing succeeded or failed.
  cairo_surface_set_device_offset(surface, 0, 0);
  if (status != CAIRO_STATUS_SUCCESS)
    throw GraphicsException(status == CAIRO_STATUS_NO_MEMORY ? ErrorCode::OutOfMemory : ErrorCode::Fail,
                            cairo_status_to_string(status));
  alpha->MarkDirty();
  // Bitmap and rectangle are set together, and only after a successful draw.
  mask->alpha_ = std::move(alpha);
  mask->pixels_ = area;
  return mask;
}

bool CoverageMask::MadeFor(const DeviceContext& dc) const {
  return placement_.Matches(dc);
}

bool CoverageMask::MadeFor(const DeviceContext& dc, const Geometry& geometry, float width) const {
  // Brings the width to the form in which it was stored: 0 asks for a fill, 2.5 stays 2.5, and -3,
  // NaN or infinity become -1. An unmapped NaN would equal nothing, not even itself.
  const float asked = width == 0 ? 0 : (width > 0 && std::isfinite(width) ? width : -1);
  return asked == width_ && MadeFor(dc) && Same(geometry.Path(), *path_);
}

std::size_t CoverageMask::Bytes() const {
  return sizeof(*this) + (alpha_ ? std::size_t{alpha_->Stride()} * alpha_->PixelSize().height : 0) +
         (path_ ? path_->figures.size() * sizeof(detail::PathFigure) : 0);
}

}  // namespace Platform::Graphics
