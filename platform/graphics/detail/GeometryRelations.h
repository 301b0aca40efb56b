#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/graphics/detail/PathData.h"

namespace Platform::Graphics::detail {

// Compares the filled areas of two paths, both already in the same space.
GeometryRelation Relate(const PathData& first, const PathData& second, float tolerance);

}  // namespace Platform::Graphics::detail
