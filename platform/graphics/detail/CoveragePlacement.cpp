/*
 * Records the device state coverage was rasterised under and later tests a device against it, both
 * through one helper so unchanged state compares equal.
 */
#include "platform/graphics/detail/CoveragePlacement.h"

#include "platform/graphics/DeviceContext.h"

namespace Platform::Graphics::detail {
namespace {

// At 192 DPI under an identity transform, x = 10 lands on pixel 20.
Matrix3x2 ToDevice(const DeviceContext& dc) { return dc.Transform() * Matrix3x2::Scale(dc.DpiX() / 96, dc.DpiY() / 96); }

}  // namespace

CoveragePlacement CoveragePlacement::Of(const DeviceContext& dc) {
  return {ToDevice(dc), dc.Target()->PixelSize(), dc.AntialiasMode() == AntialiasMode::Aliased};
}

bool CoveragePlacement::Matches(const DeviceContext& dc) const {
  const auto& bitmap = dc.Target();
  // The null test comes first: a device without a target matches nothing.
  return bitmap && bitmap->PixelSize() == target && (dc.AntialiasMode() == AntialiasMode::Aliased) == aliased &&
         ToDevice(dc) == toDevice;
}

}  // namespace Platform::Graphics::detail
