#include "platform/graphics/detail/CoverageBlitter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/graphics/CoverageMask.h"
#include "platform/graphics/CoverageRuns.h"
#include "platform/graphics/SolidColorBrush.h"
#include "platform/graphics/detail/Rects.h"

namespace Platform::Graphics::detail {

namespace {

constexpr std::uint32_t kRb = 0x00ff00ff;

// Two channels (bits 0-7 and 16-23) times `by`, rounded with `half` added as cairo (0x7f) or
// pixman (0x80) rounds.
[[gnu::always_inline]] inline std::uint32_t Mul(std::uint32_t x, std::uint32_t by, std::uint32_t half) {
  const std::uint32_t t = (x & kRb) * by + half;
  return ((t + ((t >> 8) & kRb)) >> 8) & kRb;
}

// Two channels added, saturating.
[[gnu::always_inline]] inline std::uint32_t Add(std::uint32_t x, std::uint32_t y) {
  constexpr std::uint32_t kOne = 0x01000100;
  std::uint32_t t = x + y;
  t |= kOne - ((t >> 8) & kRb);
  return t & kRb;
}

// cairo's own span fill of an opaque colour: each channel x·a + d·(255 − a), each product rounded
// as it rounds it.
[[gnu::always_inline]] inline std::uint32_t Lerp(std::uint32_t source, std::uint8_t a, std::uint32_t destination) {
  constexpr std::uint32_t kHalf = 0x007f007f;
  const std::uint8_t rest = static_cast<std::uint8_t>(255 - a);
  return Add(Mul(source, a, kHalf), Mul(destination, rest, kHalf)) |
         Add(Mul(source >> 8, a, kHalf), Mul(destination >> 8, rest, kHalf)) << 8;
}

// Lerp with the four channels at once in 16-bit lanes of a `Spread` source: B, R, G, A from the
// low lane up. The same bytes, fewer instructions for many pixels of one colour.
constexpr std::uint64_t kLanes = 0x00ff00ff00ff00ffull;

[[gnu::always_inline]] inline std::uint64_t Spread(std::uint32_t p) {
  return (p & kRb) | (std::uint64_t{p & 0xff00ff00u} << 24);
}

[[gnu::always_inline]] inline std::uint64_t Mul4(std::uint64_t x, std::uint32_t by) {
  const std::uint64_t t = x * by + 0x007f007f007f007full;
  return ((t + ((t >> 8) & kLanes)) >> 8) & kLanes;
}

[[gnu::always_inline]] inline std::uint32_t Lerp4(std::uint64_t source, std::uint32_t a, std::uint32_t destination) {
  std::uint64_t t = Mul4(source, a) + Mul4(Spread(destination), 255 - a);
  t = (t | (0x0100010001000100ull - ((t >> 8) & kLanes))) & kLanes;
  return static_cast<std::uint32_t>(t & kRb) | (static_cast<std::uint32_t>(t >> 24) & 0xff00ff00u);
}

// A translucent colour over a pixel through coverage `a`, as pixman lays it: the colour scaled by
// the coverage, then over, each product rounded as it rounds it.
[[gnu::always_inline]] inline std::uint32_t Over(std::uint32_t source, std::uint8_t a, std::uint32_t destination) {
  constexpr std::uint32_t kHalf = 0x00800080;
  const std::uint32_t scaled =
      a == 0xff ? source : Mul(source, a, kHalf) | Mul(source >> 8, a, kHalf) << 8;
  const std::uint8_t rest = static_cast<std::uint8_t>(255 - (scaled >> 24));
  return Add(scaled & kRb, Mul(destination, rest, kHalf)) |
         Add((scaled >> 8) & kRb, Mul(destination >> 8, rest, kHalf)) << 8;
}

// The premultiplied pixel cairo makes of a solid colour: each channel times alpha to 16 bits,
// rounded, then cut to 8.
std::uint32_t PixelOf(const ColorF& c, double opacity) {
  const auto channel = [](float v) { return std::isnan(v) ? 0.0 : std::clamp(double{v}, 0.0, 1.0); };
  const double a = std::clamp(channel(c.a) * opacity, 0.0, 1.0);
  const auto cut = [](double v) { return static_cast<std::uint32_t>(static_cast<std::uint16_t>(v * 65535.0 + 0.5)) >> 8; };
  return cut(a) << 24 | cut(channel(c.r) * a) << 16 | cut(channel(c.g) * a) << 8 | cut(channel(c.b) * a);
}

// The pixel cairo fills with for an opaque solid pattern; none for any other.
std::optional<std::uint32_t> OpaquePixel(cairo_pattern_t* pattern) {
  double r, g, b, a;
  if (cairo_pattern_get_type(pattern) != CAIRO_PATTERN_TYPE_SOLID ||
      cairo_pattern_get_rgba(pattern, &r, &g, &b, &a) != CAIRO_STATUS_SUCCESS || a < 1)
    return std::nullopt;
  // A few colours recur frame after frame: their pixels are kept.
  struct Known {
    double r = -1, g = -1, b = -1;
    std::uint32_t pixel = 0;
  };
  thread_local std::array<Known, 8> known;
  thread_local std::size_t next = 0;
  for (const Known& k : known)
    if (k.r == r && k.g == g && k.b == b) return k.pixel;
  std::uint32_t pixel = 0;
  cairo_surface_t* one = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(&pixel),
                                                             CAIRO_FORMAT_ARGB32, 1, 1, 4);
  cairo_t* cr = cairo_create(one);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source(cr, pattern);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_finish(one);
  cairo_surface_destroy(one);
  if (pixel >> 24 != 0xff) return std::nullopt;
  known[next++ % known.size()] = {r, g, b, pixel};
  return pixel;
}

}  // namespace

// Laid as cairo's span fill lays it (pixman's mask composition rounds otherwise).
bool CoverageBlitter::LerpMask(cairo_t* cr, const CoverageMask& mask, const Paint& paint) {
  const auto pixel = OpaquePixel(paint.pattern.get());
  if (!pixel) return false;
  cairo_surface_t* surface = cairo_get_group_target(cr);
  if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
    return false;
  double offsetX = 0, offsetY = 0, scaleX = 1, scaleY = 1;
  cairo_surface_get_device_offset(surface, &offsetX, &offsetY);
  cairo_surface_get_device_scale(surface, &scaleX, &scaleY);
  if (scaleX != 1 || scaleY != 1 || offsetX != std::floor(offsetX) || offsetY != std::floor(offsetY)) return false;
  const int dx = static_cast<int>(offsetX), dy = static_cast<int>(offsetY);
  // The clip in device pixels.
  cairo_matrix_t user;
  cairo_get_matrix(cr, &user);
  cairo_identity_matrix(cr);
  cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
  cairo_set_matrix(cr, &user);
  std::vector<RectI> boxes;
  bool whole = clip->status == CAIRO_STATUS_SUCCESS;
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  for (int i = 0; whole && i < clip->num_rectangles; ++i) {
    const cairo_rectangle_t& r = clip->rectangles[i];
    whole = r.x == std::floor(r.x) && r.y == std::floor(r.y) && r.width == std::floor(r.width) &&
            r.height == std::floor(r.height);
    // In the surface's own pixels, inside it and the mask.
    const RectI box{static_cast<std::int32_t>(r.x), static_cast<std::int32_t>(r.y),
                    static_cast<std::int32_t>(r.x + r.width), static_cast<std::int32_t>(r.y + r.height)};
    const RectI inside = Intersect(box, mask.pixels_);
    const RectI onSurface = Intersect({inside.left + dx, inside.top + dy, inside.right + dx, inside.bottom + dy},
                                              {0, 0, width, height});
    if (!onSurface.IsEmpty()) boxes.push_back(onSurface);
  }
  cairo_rectangle_list_destroy(clip);
  if (!whole) return false;
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const std::uint8_t* coverage = mask.alpha_->Bits();
  const std::uint32_t maskStride = mask.alpha_->Stride();
  for (const RectI& box : boxes) {
    for (int y = box.top; y < box.bottom; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      const std::uint8_t* a = coverage + static_cast<std::size_t>(y - dy - mask.pixels_.top) * maskStride -
                              (mask.pixels_.left + dx);
      for (int x = box.left; x < box.right; ++x) {
        if (a[x] == 0xff)
          row[x] = *pixel;
        else if (a[x] != 0)
          row[x] = Lerp(*pixel, a[x], row[x]);
      }
    }
    cairo_surface_mark_dirty_rectangle(surface, box.left, box.top, box.right - box.left, box.bottom - box.top);
  }
  return true;
}

void CoverageBlitter::LayRuns(cairo_surface_t* surface, std::span<const DeviceContext::CoverageFill> fills,
                              PrimitiveBlend blend, const RectI& drawn) {
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const std::ptrdiff_t stride = cairo_image_surface_get_stride(surface);
  const auto start = [&](const CoverageRuns::Run& run) {
    return reinterpret_cast<std::uint32_t*>(data + run.y * stride) + run.x;
  };
  // Each run starts a row of its own, mostly a cache line not yet read: ask for it some runs
  // ahead, across the shapes. The shapes further ahead are asked for too: each one's object,
  // then its block of runs.
  constexpr std::size_t kAhead = 8, kObjectsAhead = 4, kBlocksAhead = 2;
  std::size_t aheadFill = 0, aheadRun = 0;
  const auto prefetch = [&] {
    while (aheadFill < fills.size() && aheadRun >= fills[aheadFill].coverage->count_) {
      ++aheadFill;
      aheadRun = 0;
    }
    if (aheadFill < fills.size()) __builtin_prefetch(start(fills[aheadFill].coverage->Runs()[aheadRun++]), 1);
  };
  for (std::size_t i = 0; i < std::min(fills.size(), kBlocksAhead); ++i) __builtin_prefetch(fills[i].coverage->block_.get());
  for (std::size_t i = 0; i < kAhead; ++i) prefetch();
  for (std::size_t f = 0; f < fills.size(); ++f) {
    if (f + kObjectsAhead < fills.size()) __builtin_prefetch(fills[f + kObjectsAhead].coverage);
    if (f + kBlocksAhead < fills.size()) __builtin_prefetch(fills[f + kBlocksAhead].coverage->block_.get());
    const CoverageRuns& coverage = *fills[f].coverage;
    const SolidColorBrush& brush = *fills[f].brush;
    const std::uint32_t pixel = PixelOf(brush.Color(), brush.Opacity());
    const bool lerp = blend == PrimitiveBlend::Copy || pixel >> 24 == 0xff;
    const std::uint64_t spread = Spread(pixel);
    const std::uint8_t* a = coverage.Coverage();
    const CoverageRuns::Run* runs = coverage.Runs();
    for (std::size_t r = 0; r < coverage.count_; ++r) {
      const CoverageRuns::Run& run = runs[r];
      prefetch();
      std::uint32_t* row = start(run);
      if (run.solid) {
        if (lerp) {
          std::fill_n(row, run.length, pixel);
        } else {
          for (std::uint32_t k = 0; k < run.length; ++k) row[k] = Over(pixel, 0xff, row[k]);
        }
        continue;
      }
      if (lerp) {
        for (std::uint32_t k = 0; k < run.length; ++k) row[k] = Lerp4(spread, a[k], row[k]);
      } else {
        for (std::uint32_t k = 0; k < run.length; ++k) row[k] = Over(pixel, a[k], row[k]);
      }
      a += run.length;
    }
  }
  cairo_surface_mark_dirty_rectangle(surface, drawn.left, drawn.top, drawn.Width(), drawn.Height());
}

}  // namespace Platform::Graphics::detail
