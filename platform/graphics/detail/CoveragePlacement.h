#pragma once

#include "platform/graphics/Matrix3x2.h"
#include "platform/graphics/Types.h"

namespace Platform::Graphics {
class DeviceContext;
}

namespace Platform::Graphics::detail {

// Where kept coverage was rasterised: a device's transform with its DPI, its target's size and
// its antialias mode. Laid anywhere else it would be wrong.
struct CoveragePlacement {
  Matrix3x2 toDevice;
  SizeU target;
  bool aliased = false;

  // `dc` must have a target.
  static CoveragePlacement Of(const DeviceContext& dc);
  bool Matches(const DeviceContext& dc) const;
};

}  // namespace Platform::Graphics::detail
