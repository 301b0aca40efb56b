#pragma once

#include <memory>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/detail/PathData.h"

namespace Platform::Graphics::detail {

// Compares the filled areas of two paths, both already in the same space.
GeometryRelation Relate(const PathData& first, const PathData& second, float tolerance);

// A path's filled area flattened once, for many questions of Meets.
struct PreparedArea;
std::shared_ptr<const PreparedArea> PrepareArea(const PathData& path, float tolerance);
// Whether Relate(first, the prepared path, its tolerance) is not Disjoint.
bool Meets(const PathData& first, const PreparedArea& second);

}  // namespace Platform::Graphics::detail
