/*
 * Builds the rectangle, ellipse and rounded rectangle geometries. Each constructor uses its shape
 * twice: converted to path data for the Geometry base, and copied as given for the getter. The two
 * must describe the same shape, so both are set together here.
 */
#include "platform/graphics/EllipseGeometry.h"
#include "platform/graphics/RectangleGeometry.h"
#include "platform/graphics/RoundedRectangleGeometry.h"
#include "platform/graphics/detail/PathData.h"

namespace Platform::Graphics {
RectangleGeometry::RectangleGeometry(const RectF& rect)
    : Geometry(detail::PathData::Of(rect)), rect_(rect) {}

std::shared_ptr<RectangleGeometry> RectangleGeometry::Create(const RectF& rect) {
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<RectangleGeometry>(new RectangleGeometry(rect));
}

EllipseGeometry::EllipseGeometry(const Ellipse& ellipse)
    : Geometry(detail::PathData::Of(ellipse)), ellipse_(ellipse) {}

std::shared_ptr<EllipseGeometry> EllipseGeometry::Create(const Ellipse& ellipse) {
  return std::shared_ptr<EllipseGeometry>(new EllipseGeometry(ellipse));
}

RoundedRectangleGeometry::RoundedRectangleGeometry(const RoundedRect& rounded)
    : Geometry(detail::PathData::Of(rounded)), rounded_(rounded) {}

std::shared_ptr<RoundedRectangleGeometry> RoundedRectangleGeometry::Create(
    const RoundedRect& rounded) {
  return std::shared_ptr<RoundedRectangleGeometry>(new RoundedRectangleGeometry(rounded));
}

}  // namespace Platform::Graphics
