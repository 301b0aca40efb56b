/*
 * Compares filled areas by flattening both paths to integer polygons and letting Clipper combine
 * them, then judging the size of what is left. Relate answers a single question, while PrepareArea
 * keeps one path's polygons so that Meets flattens only the other path. Areas are in squared
 * Clipper units throughout, and one at or below the negligible size counts as nothing. Clipper's
 * exceptions leave as GraphicsException with InvalidArgument.
 */
#include "platform/graphics/detail/GeometryRelations.h"

#include <clipper.hpp>

#include <cmath>

#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/detail/PathMeasure.h"

namespace Platform::Graphics::detail {
namespace {

// Clipper works on integers: 1/1024 DIP is far finer than any flattening tolerance.
constexpr double kScale = 1024;
// Well inside Clipper's range, and where llround is still defined.
constexpr double kLimit = 1e15;

// Open figures are closed first, as a fill would close them; hollow ones and those with fewer than
// three vertices enclose nothing and are skipped. A coordinate of 1.5 becomes 1536.
ClipperLib::Paths Polygons(const PathData& path, float tolerance) {
  const PathMeasure measure(path, tolerance, PathMeasure::OpenFigures::Closed);
  ClipperLib::Paths polygons;
  for (const PathMeasure::Figure& figure : measure.Figures()) {
    if (!figure.filled || figure.vertices.size() < 3) continue;
    ClipperLib::Path& polygon = polygons.emplace_back();
    for (const PathMeasure::Vertex& v : figure.vertices) {
      // Written as a negated "less than" so that a NaN is refused too, before llround sees it.
      if (!(std::abs(v.point.x * kScale) < kLimit) || !(std::abs(v.point.y * kScale) < kLimit)) {
        throw GraphicsException(ErrorCode::InvalidArgument, "Geometry is too large to compare");
      }
      polygon.emplace_back(static_cast<ClipperLib::cInt>(std::llround(v.point.x * kScale)),
                           static_cast<ClipperLib::cInt>(std::llround(v.point.y * kScale)));
    }
  }
  return polygons;
}

ClipperLib::PolyFillType FillType(FillMode mode) {
  return mode == FillMode::Winding ? ClipperLib::pftNonZero : ClipperLib::pftEvenOdd;
}

struct Operand {
  ClipperLib::Paths polygons;
  ClipperLib::PolyFillType fill;
};

// Clipper gives holes the opposite orientation to outer contours, so their signed areas subtract
// in the sum.
double Area(ClipperLib::ClipType operation, const Operand& subject, const Operand& clip) {
  ClipperLib::Clipper clipper;
  clipper.AddPaths(subject.polygons, ClipperLib::ptSubject, true);
  clipper.AddPaths(clip.polygons, ClipperLib::ptClip, true);
  ClipperLib::Paths result;
  clipper.Execute(operation, result, subject.fill, clip.fill);
  double area = 0;
  for (const ClipperLib::Path& p : result) area += ClipperLib::Area(p);
  return std::abs(area);
}

// Areas below half a tolerance square are flattening noise, not overlap.
double Negligible(float tolerance) { return 0.5 * (tolerance * kScale) * (tolerance * kScale); }

}  // namespace

struct PreparedArea {
  Operand polygons;
  float tolerance = 0;
  bool empty = true;
};

std::shared_ptr<const PreparedArea> PrepareArea(const PathData& path, float tolerance) {
  auto area = std::make_shared<PreparedArea>();
  area->polygons = {Polygons(path, tolerance), FillType(path.fillMode)};
  area->tolerance = tolerance;
  try {
    // A union with nothing applies the path's fill rule, so overlaps within the path are not
    // counted twice.
    area->empty = Area(ClipperLib::ctUnion, area->polygons, {{}, ClipperLib::pftEvenOdd}) <= Negligible(tolerance);
  } catch (const ClipperLib::clipperException& e) {
    throw GraphicsException(ErrorCode::InvalidArgument, e.what());
  }
  return area;
}

bool Meets(const PathData& first, const PreparedArea& second) {
  const Operand a{Polygons(first, second.tolerance), FillType(first.fillMode)};
  const double negligible = Negligible(second.tolerance);
  try {
    // The same three tests as the Disjoint case of Relate; `second.empty` is already known, and
    // the intersection runs only when both areas are more than noise.
    return !(Area(ClipperLib::ctUnion, a, {{}, ClipperLib::pftEvenOdd}) <= negligible || second.empty ||
             Area(ClipperLib::ctIntersection, a, second.polygons) <= negligible);
  } catch (const ClipperLib::clipperException& e) {
    throw GraphicsException(ErrorCode::InvalidArgument, e.what());
  }
}

GeometryRelation Relate(const PathData& first, const PathData& second, float tolerance) {
  const Operand a{Polygons(first, tolerance), FillType(first.fillMode)};
  const Operand b{Polygons(second, tolerance), FillType(second.fillMode)};
  const Operand none{{}, ClipperLib::pftEvenOdd};
  const double negligible = Negligible(tolerance);
  try {
    // This must come first: an empty `a` also leaves nothing in a − b and would otherwise pass for
    // contained.
    if (Area(ClipperLib::ctUnion, a, none) <= negligible ||
        Area(ClipperLib::ctUnion, b, none) <= negligible ||
        Area(ClipperLib::ctIntersection, a, b) <= negligible) {
      return GeometryRelation::Disjoint;
    }
    // Two equal areas leave nothing either way round and so report IsContained, as this test
    // precedes the one for Contains.
    if (Area(ClipperLib::ctDifference, a, b) <= negligible) return GeometryRelation::IsContained;
    if (Area(ClipperLib::ctDifference, b, a) <= negligible) return GeometryRelation::Contains;
    return GeometryRelation::Overlap;
  } catch (const ClipperLib::clipperException& e) {
    throw GraphicsException(ErrorCode::InvalidArgument, e.what());
  }
}

}  // namespace Platform::Graphics::detail
