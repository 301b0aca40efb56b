#pragma once

#include <span>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/detail/PathData.h"

namespace Platform::Graphics::detail {

// Compares the filled areas of two paths, both already in the same space.
GeometryRelation Relate(const PathData& first, const PathData& second, float tolerance);

// The union of the filled areas of `paths`, each under its own fill mode, as closed polygons
// within `tolerance` of the curves, filled by the winding rule.
PathData Union(std::span<const PathData> paths, float tolerance);

}  // namespace Platform::Graphics::detail
