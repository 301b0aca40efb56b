#include "platform/graphics/CoverageRuns.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/StrokeStyle.h"
#include "platform/graphics/detail/Cairo.h"
#include "platform/graphics/detail/DeviceClip.h"
#include "platform/graphics/detail/PathData.h"
#include "platform/graphics/detail/Stroker.h"

namespace Platform::Graphics {

namespace {

// Where shapes are rasterised, kept zeroed between them: a thread draws shapes of similar
// sizes one after another, and a fresh buffer for each would cost more than the shape.
struct Scratch {
  std::vector<std::uint8_t> bytes;
  std::vector<CoverageRuns::Run> runs;
  std::vector<std::uint8_t> coverage;
};
// Larger scratch is given back after the shape.
constexpr std::size_t kKeptScratch = std::size_t{4} << 20;

thread_local Scratch threadScratch;

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

}  // namespace

std::shared_ptr<const CoverageRuns> CoverageRuns::Fill(const DeviceContext& dc, const Geometry& geometry) {
  return Make(dc, geometry, 0, nullptr);
}

std::shared_ptr<const CoverageRuns> CoverageRuns::Stroke(const DeviceContext& dc, const Geometry& geometry,
                                                         float width, const StrokeStyle* style) {
  if (style && (!style->Dashes().empty() || !detail::CairoStrokes(style))) return nullptr;
  if (!(width > 0) || !std::isfinite(width)) width = -1;  // a stroke that draws nothing
  return Make(dc, geometry, width, style);
}

// As CoverageMask: the path goes through the device context's own clipping to the target and
// through cairo's rasteriser into an A8 surface whose corner lies on a whole target pixel, so the
// runs hold what the target would get.
std::shared_ptr<const CoverageRuns> CoverageRuns::Make(const DeviceContext& dc, const Geometry& geometry, float width,
                                                       const StrokeStyle* style) {
  const auto& target = dc.Target();
  if (!target) throw GraphicsException(ErrorCode::NoTarget, "The device context has no target");
  const detail::PathData& path = geometry.Path();
  path.CheckFinite();
  auto runs = std::make_shared<CoverageRuns>(Key{});
  runs->placement_ = detail::CoveragePlacement::Of(dc);
  runs->width_ = width;
  const auto shape = detail::PlaceCoverage(path, runs->placement_, width, style);
  if (!shape) return runs;
  const cairo_matrix_t& device = shape->device;
  const detail::PathData& drawn = shape->placed.clipped ? *shape->placed.clipped : path;
  const RectI& area = shape->placed.area;
  if (area.IsEmpty()) return runs;

  Scratch& scratch = threadScratch;
  const int width8 = area.Width(), height8 = area.Height();
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, width8);
  const std::size_t size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height8);
  if (scratch.bytes.size() < size) scratch.bytes.assign(size, 0);
  std::uint8_t* bytes = scratch.bytes.data();
  cairo_status_t status;
  {
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create_for_data(bytes, CAIRO_FORMAT_A8, width8, height8, stride));
    // The offset moves device coordinates by whole pixels after the transform, as cairo rounds them.
    cairo_surface_set_device_offset(surface.get(), -area.left, -area.top);
    status = detail::DrawCoverage(surface.get(), drawn, path.fillMode, device, runs->placement_.aliased, width, style);
  }
  // Read row by row into runs of whole and of partial coverage, leaving the scratch zeroed.
  scratch.runs.clear();
  scratch.coverage.clear();
  RectI covered{area.right, area.bottom, area.left, area.top};
  // Eight bytes at a time across what is all clear or all covered, most of a shape's box.
  const auto word = [](const std::uint8_t* at) {
    std::uint64_t w;
    std::memcpy(&w, at, sizeof w);
    return w;
  };
  for (int y = 0; y < height8; ++y) {
    std::uint8_t* row = bytes + static_cast<std::ptrdiff_t>(y) * stride;
    bool any = false;
    for (int x = 0; x < width8;) {
      while (x + 8 <= width8 && word(row + x) == 0) x += 8;
      while (x < width8 && row[x] == 0) ++x;
      if (x == width8) break;
      const bool solid = row[x] == 0xff;
      const int start = x;
      if (solid) {
        while (x + 8 <= width8 && word(row + x) == ~std::uint64_t{0}) x += 8;
        while (x < width8 && row[x] == 0xff) ++x;
      } else {
        while (x < width8 && row[x] != 0 && row[x] != 0xff) ++x;
        scratch.coverage.insert(scratch.coverage.end(), row + start, row + x);
      }
      Run run;
      run.y = static_cast<std::uint16_t>(area.top + y);
      run.x = static_cast<std::uint16_t>(area.left + start);
      run.length = static_cast<std::uint16_t>(x - start);
      run.solid = solid;
      scratch.runs.push_back(run);
      covered.left = std::min(covered.left, area.left + start);
      covered.right = std::max(covered.right, area.left + x);
      any = true;
    }
    if (any) {
      covered.top = std::min(covered.top, area.top + y);
      covered.bottom = area.top + y + 1;
      std::memset(row, 0, static_cast<std::size_t>(width8));
    }
  }
  if (scratch.bytes.size() > kKeptScratch) std::vector<std::uint8_t>().swap(scratch.bytes);
  if (status != CAIRO_STATUS_SUCCESS)
    throw GraphicsException(status == CAIRO_STATUS_NO_MEMORY ? ErrorCode::OutOfMemory : ErrorCode::Fail,
                            cairo_status_to_string(status));
  runs->count_ = scratch.runs.size();
  runs->bytes_ = scratch.coverage.size();
  if (runs->count_ == 0) return runs;
  runs->block_ = std::make_unique_for_overwrite<std::byte[]>(sizeof(Run) * runs->count_ + runs->bytes_);
  std::uninitialized_copy(scratch.runs.begin(), scratch.runs.end(), reinterpret_cast<Run*>(runs->block_.get()));
  std::memcpy(runs->block_.get() + sizeof(Run) * runs->count_, scratch.coverage.data(), runs->bytes_);
  runs->pixels_ = covered;
  return runs;
}

bool CoverageRuns::MadeFor(const DeviceContext& dc) const {
  return placement_.Matches(dc);
}

std::size_t CoverageRuns::Bytes() const {
  return sizeof(*this) + sizeof(Run) * count_ + bytes_;
}

}  // namespace Platform::Graphics
