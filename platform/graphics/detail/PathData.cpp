/*
 * Builds the basic shapes as figures of lines and cubics, measures their bounds, and evaluates
 * single cubics. Each figure stores its start once, and a segment begins at the last point of the
 * one before it, so readers walk the points with a running index while they go through the segment
 * kinds. The shapes are closed by their flag, which supplies a final edge where the last point is
 * not the start. The cubic functions work in double and round only their results to float.
 */
#include "platform/graphics/detail/PathData.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/GraphicsException.h"

namespace Platform::Graphics::detail {
namespace {

// Control distance of a cubic quarter ellipse: 4/3 × (√2 − 1).
constexpr float kArc = 0.5522847498f;

// The first point replaces the rectangle instead of widening it; otherwise the zero rectangle
// would draw the origin into the bounds.
void Include(RectF& r, bool& found, PointF p) {
  if (!found) {
    r = {p.x, p.y, p.x, p.y};
    found = true;
    return;
  }
  r.left = std::min(r.left, p.x);
  r.top = std::min(r.top, p.y);
  r.right = std::max(r.right, p.x);
  r.bottom = std::max(r.bottom, p.y);
}

// Parameters in (0, 1) where one coordinate of the cubic has a turning point.
int Extrema(double p0, double p1, double p2, double p3, double roots[2]) {
  // These are the coefficients of a third of the derivative, at² + bt + c. For coordinates 0, 1,
  // 1, 0 they are 0, -2 and 1, so the linear case below gives t = 0.5.
  const double a = -p0 + 3 * p1 - 3 * p2 + p3;
  const double b = 2 * (p0 - 2 * p1 + p2);
  const double c = p1 - p0;
  int n = 0;
  auto keep = [&](double t) {
    if (t > 0 && t < 1) roots[n++] = t;
  };
  // Dividing by a vanishing `a` would blow up, so the derivative is treated as linear, or as
  // constant with no turning point when `b` vanishes too.
  if (std::abs(a) < 1e-12) {
    if (std::abs(b) > 1e-12) keep(-c / b);
    return n;
  }
  const double d = b * b - 4 * a * c;
  if (d < 0) return 0;
  const double s = std::sqrt(d);
  keep((-b + s) / (2 * a));
  keep((-b - s) / (2 * a));
  return n;
}

// Holds a reference into `path.figures`, so no other figure may be added to the path while a
// writer is in use: growth of the vector could move the figure.
class FigureWriter {
 public:
  FigureWriter(PathData& path, PointF start) : figure_(path.figures.emplace_back()) {
    figure_.points.push_back(start);
    figure_.closed = true;
  }
  void Line(PointF p) {
    figure_.segments.push_back(SegmentKind::Line);
    figure_.points.push_back(p);
  }
  void Curve(PointF a, PointF b, PointF c) {
    figure_.segments.push_back(SegmentKind::Cubic);
    figure_.points.insert(figure_.points.end(), {a, b, c});
  }

 private:
  PathFigure& figure_;
};

}  // namespace

PathData PathData::Of(const RectF& rect) {
  PathData path;
  path.AddRectangle(rect);
  return path;
}

PathData PathData::Of(const Ellipse& ellipse) {
  PathData path;
  path.AddEllipse(ellipse);
  return path;
}

PathData PathData::Of(const RoundedRect& rounded) {
  PathData path;
  path.AddRoundedRectangle(rounded);
  return path;
}

PathData PathData::Transformed(const Matrix3x2& transform) const {
  // An affine map of the control points is the same map of the curve, so segments and flags carry
  // over as they are.
  PathData out = *this;
  for (PathFigure& figure : out.figures) {
    for (PointF& p : figure.points) p = transform.TransformPoint(p);
  }
  return out;
}

void PathData::AddRectangle(const RectF& r) {
  FigureWriter w(*this, {r.left, r.top});
  w.Line({r.right, r.top});
  w.Line({r.right, r.bottom});
  // The left edge is not written; the closed flag provides it.
  w.Line({r.left, r.bottom});
}

void PathData::AddEllipse(const Ellipse& e) {
  const float cx = e.center.x, cy = e.center.y, rx = e.radiusX, ry = e.radiusY;
  const float kx = rx * kArc, ky = ry * kArc;
  // Four quarter arcs from the rightmost point, by way of the bottom where y points down. With a
  // radius of 10 the control points lie about 5.52 from the axes.
  FigureWriter w(*this, {cx + rx, cy});
  w.Curve({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
  w.Curve({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
  w.Curve({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
  w.Curve({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
}

void PathData::AddRoundedRectangle(const RoundedRect& rr) {
  const RectF& r = rr.rect;
  // Radii stop at half the side so that neighbouring corners cannot overlap: 30 on a width of 40
  // becomes 20.
  const float rx = std::clamp(rr.radiusX, 0.0f, std::abs(r.Width()) / 2);
  const float ry = std::clamp(rr.radiusY, 0.0f, std::abs(r.Height()) / 2);
  if (!(rx > 0 && ry > 0)) {
    AddRectangle(r);
    return;
  }
  // Measured from the corner of the rectangle, not from the arc's centre, hence 1 − kArc: a radius
  // of 10 gives about 4.48.
  const float kx = rx * (1 - kArc), ky = ry * (1 - kArc);
  FigureWriter w(*this, {r.left + rx, r.top});
  w.Line({r.right - rx, r.top});
  w.Curve({r.right - kx, r.top}, {r.right, r.top + ky}, {r.right, r.top + ry});
  w.Line({r.right, r.bottom - ry});
  w.Curve({r.right, r.bottom - ky}, {r.right - kx, r.bottom}, {r.right - rx, r.bottom});
  w.Line({r.left + rx, r.bottom});
  w.Curve({r.left + kx, r.bottom}, {r.left, r.bottom - ky}, {r.left, r.bottom - ry});
  w.Line({r.left, r.top + ry});
  w.Curve({r.left, r.top + ky}, {r.left + kx, r.top}, {r.left + rx, r.top});
}

void PathData::CheckFinite() const {
  for (const PathFigure& f : figures) {
    for (PointF p : f.points) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        throw GraphicsException(ErrorCode::InvalidArgument, "Geometry has a non-finite point");
      }
    }
  }
}

RectF PathData::FilledBounds(bool& found) const {
  RectF r;
  found = false;
  for (const PathFigure& f : figures) {
    if (!f.filled) continue;
    // Index of the current segment's start point; every figure must have at least that one point.
    std::size_t i = 0;
    Include(r, found, f.points[0]);
    for (SegmentKind kind : f.segments) {
      if (kind == SegmentKind::Line) {
        Include(r, found, f.points[++i]);
        continue;
      }
      const Cubic c{f.points[i], f.points[i + 1], f.points[i + 2], f.points[i + 3]};
      i += 3;
      Include(r, found, c[3]);
      double roots[2];
      for (int axis = 0; axis < 2; ++axis) {
        auto coord = [&](int k) { return axis == 0 ? c[k].x : c[k].y; };
        const int n = Extrema(coord(0), coord(1), coord(2), coord(3), roots);
        // The extreme of one coordinate is included as a whole point; it lies on the curve, so its
        // other coordinate cannot push the bounds too far.
        for (int k = 0; k < n; ++k) Include(r, found, CubicPoint(c, roots[k]));
      }
    }
  }
  return r;
}

RectF PathData::ControlBounds(bool& found) const {
  RectF r;
  found = false;
  for (const PathFigure& f : figures) {
    // A cubic stays within the hull of its control points, so this covers the curves but may be
    // larger than they are.
    for (PointF p : f.points) Include(r, found, p);
  }
  return r;
}

PointF CubicPoint(const Cubic& c, double t) {
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
  return {static_cast<float>(a * c[0].x + b * c[1].x + d * c[2].x + e * c[3].x),
          static_cast<float>(a * c[0].y + b * c[1].y + d * c[2].y + e * c[3].y)};
}

// The result is zero where an end point and its neighbouring control point coincide, so callers
// that need a direction must have a fallback.
PointF CubicDerivative(const Cubic& c, double t) {
  const double u = 1 - t;
  const double a = 3 * u * u, b = 6 * u * t, d = 3 * t * t;
  return {static_cast<float>(a * (c[1].x - c[0].x) + b * (c[2].x - c[1].x) + d * (c[3].x - c[2].x)),
          static_cast<float>(a * (c[1].y - c[0].y) + b * (c[2].y - c[1].y) + d * (c[3].y - c[2].y))};
}

std::uint32_t CubicFlatteningSteps(const Cubic& c, float tolerance) {
  // A uniform split into n chords strays at most (3/4) × max|second difference| / n² from the
  // curve, so n = √(0.75 d / tolerance) keeps every chord within the tolerance.
  const double dx1 = c[0].x - 2.0 * c[1].x + c[2].x, dy1 = c[0].y - 2.0 * c[1].y + c[2].y;
  const double dx2 = c[1].x - 2.0 * c[2].x + c[3].x, dy2 = c[1].y - 2.0 * c[2].y + c[3].y;
  const double d = std::sqrt(std::max(dx1 * dx1 + dy1 * dy1, dx2 * dx2 + dy2 * dy2));
  // With d = 30 and a tolerance of 0.25 this is √90, rounded up to 10 chords.
  const double n = std::ceil(std::sqrt(0.75 * d / tolerance));
  // Catches a straight, evenly spaced cubic, where d is 0, as well as a NaN.
  if (!(n >= 1)) return 1;
  // The cap bounds the work and the vertex count; a curve that would need more chords can stray
  // beyond the tolerance.
  return static_cast<std::uint32_t>(std::min(n, 4096.0));
}

}  // namespace Platform::Graphics::detail
