#pragma once

#include <cairo.h>

#include <span>

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Types.h"
#include "platform/graphics/detail/Cairo.h"

namespace Platform::Graphics::detail {

// The fast paths of DeviceContext::FillCoverage: coverage rasterised once, laid straight into the
// pixels of the image surface being drawn on, with the bytes cairo's own fills give (its span fill
// for opaque colours and copies, pixman's composition for translucent ones).
class CoverageBlitter {
 public:
  // An opaque colour through `mask`, over the surface `cr` draws on, inside its clip. False, with
  // nothing drawn, where the paint is not an opaque colour, the surface is not a plain ARGB image
  // at whole-pixel offsets, or the clip is not whole pixels.
  static bool LerpMask(cairo_t* cr, const CoverageMask& mask, const Paint& paint);
  // Each fill's runs in its colour, in order, under `blend`, then `drawn` marked dirty. The fills
  // were checked against `surface`: a plain ARGB image at the origin that holds `drawn`.
  static void LayRuns(cairo_surface_t* surface, std::span<const DeviceContext::CoverageFill> fills,
                      PrimitiveBlend blend, const RectI& drawn);
};

}  // namespace Platform::Graphics::detail
