#include "engine/brushes/OutlineArea.h"

#include <algorithm>
#include <cmath>

namespace Inkora {

using Platform::Graphics::PointF;

namespace {

// How far an answer stays from the outline's edge, in DIPs. The platform flattens within 0.25,
// this polyline within 0.05 (below), Clipper rounds to 1/1024: the two edges lie within 0.31 of
// each other, and a disk of radius 0.5 - 0.31 holds more than three times the platform's
// negligible area (half a tolerance square).
constexpr double kMargin = 0.5;
constexpr double kCell = 16;
// Beyond these the outline is left to the platform.
constexpr int kMostSteps = 4096;
constexpr std::int64_t kMostCells = 1 << 20;

// Whether the segment has a point inside the rectangle (Liang and Barsky's clipping).
bool Crosses(const OutlineArea::Segment& s, double left, double top, double right, double bottom) {
  const double dx = s.bx - s.ax, dy = s.by - s.ay;
  const double p[4] = {-dx, dx, -dy, dy}, q[4] = {s.ax - left, right - s.ax, s.ay - top, bottom - s.ay};
  double enter = 0, leave = 1;
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      enter = std::max(enter, t);
    else
      leave = std::min(leave, t);
    if (enter > leave) return false;
  }
  return true;
}

// std::hypot guards against overflow these lengths never reach, at many times the cost.
double Length(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

double PointToSegment(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
  const double t = length2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / length2, 0.0, 1.0) : 0.0;
  return Length(px - (ax + t * dx), py - (ay + t * dy));
}

double Cross(double ox, double oy, double ax, double ay, double bx, double by) {
  return (ax - ox) * (by - oy) - (ay - oy) * (bx - ox);
}

// Whether two segments share a point (touching counts).
bool SegmentsMeet(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
  const double d1 = Cross(cx, cy, dx, dy, ax, ay), d2 = Cross(cx, cy, dx, dy, bx, by);
  const double d3 = Cross(ax, ay, bx, by, cx, cy), d4 = Cross(ax, ay, bx, by, dx, dy);
  return ((d1 >= 0 && d2 <= 0) || (d1 <= 0 && d2 >= 0)) && ((d3 >= 0 && d4 <= 0) || (d3 <= 0 && d4 >= 0));
}

// The distance between an edge segment and a triangle's area: 0 when they meet, else the least of
// the endpoint-to-edge distances.
double TriangleDistance(const OutlineArea::Segment& s, const double* x, const double* y) {
  const double c0 = Cross(x[0], y[0], x[1], y[1], s.ax, s.ay), c1 = Cross(x[1], y[1], x[2], y[2], s.ax, s.ay),
               c2 = Cross(x[2], y[2], x[0], y[0], s.ax, s.ay);
  if ((c0 >= 0 && c1 >= 0 && c2 >= 0) || (c0 <= 0 && c1 <= 0 && c2 <= 0)) return 0;
  double nearest = PointToSegment(x[0], y[0], s.ax, s.ay, s.bx, s.by);
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    if (SegmentsMeet(s.ax, s.ay, s.bx, s.by, x[i], y[i], x[j], y[j])) return 0;
    nearest = std::min({nearest, PointToSegment(x[i], y[i], s.ax, s.ay, s.bx, s.by),
                        PointToSegment(s.ax, s.ay, x[i], y[i], x[j], y[j]), PointToSegment(s.bx, s.by, x[i], y[i], x[j], y[j])});
  }
  return nearest;
}

}  // namespace

std::shared_ptr<Platform::Graphics::PathGeometry> OutlineArea::Outline(
    const std::vector<std::shared_ptr<Touch>>& touches, bool filled) {
  using namespace Platform::Graphics;
  auto path = PathGeometry::Create();
  auto sink = path->Open();
  sink->BeginFigure(touches.front()->Point(), filled ? FigureBegin::Filled : FigureBegin::Hollow);
  for (std::size_t i = 0; i + 2 < touches.size(); i += 2)
    sink->AddBezier({touches[i]->Point(), touches[i + 1]->Point(), touches[i + 2]->Point()});
  sink->EndFigure(FigureEnd::Open);
  sink->Close();
  return path;
}

OutlineArea::OutlineArea(const std::vector<std::shared_ptr<Touch>>& touches) {
  if (touches.size() < 3) return;
  struct P {
    double x, y;
  };
  const auto at = [&](std::size_t i) { return P{touches[i]->Point().x, touches[i]->Point().y}; };
  std::vector<P> points{at(0)};
  for (std::size_t i = 0; i + 2 < touches.size(); i += 2) {
    const P p0 = points.back(), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    const double reach = Length(p1.x - p0.x, p1.y - p0.y) + Length(p2.x - p1.x, p2.y - p1.y) +
                         Length(p3.x - p2.x, p3.y - p2.y);
    if (!std::isfinite(reach)) return;
    // A cubic's second derivative is at most 6 × reach, so n steps stray at most
    // 0.75 × reach / n² from it: n² ≥ 16 × reach keeps that below 0.05.
    const double steps = std::max(1.0, std::ceil(std::sqrt(16 * reach)));
    if (steps > kMostSteps) return;
    const int n = static_cast<int>(steps);
    for (int s = 1; s <= n; ++s) {
      const double t = double(s) / n, u = 1 - t;
      const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
      points.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
  }
  if (points.size() < 3) return;
  left_ = right_ = points.front().x;
  top_ = bottom_ = points.front().y;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const P a = points[i], b = points[(i + 1) % points.size()];
    segments_.push_back({a.x, a.y, b.x, b.y});
    left_ = std::min(left_, a.x);
    right_ = std::max(right_, a.x);
    top_ = std::min(top_, a.y);
    bottom_ = std::max(bottom_, a.y);
  }
  columns_ = static_cast<std::int32_t>((right_ - left_ + 2 * kMargin) / kCell) + 1;
  rows_ = static_cast<std::int32_t>((bottom_ - top_ + 2 * kMargin) / kCell) + 1;
  if (std::int64_t{columns_} * rows_ > kMostCells) return;
  cells_.resize(std::size_t(columns_) * std::size_t(rows_));
  bands_.resize(std::size_t(rows_));
  for (std::uint32_t k = 0; k < segments_.size(); ++k) {
    const Segment& s = segments_[k];
    const double lo = std::min(s.ay, s.by), hi = std::max(s.ay, s.by);
    const std::int32_t c0 = Column(std::min(s.ax, s.bx) - kMargin), c1 = Column(std::max(s.ax, s.bx) + kMargin);
    const std::int32_t r0 = Row(lo - kMargin), r1 = Row(hi + kMargin);
    for (std::int32_t r = r0; r <= r1; ++r)
      for (std::int32_t c = c0; c <= c1; ++c) cells_[std::size_t(r) * std::size_t(columns_) + std::size_t(c)].push_back(k);
    for (std::int32_t r = Row(lo), end = Row(hi); r <= end; ++r) bands_[std::size_t(r)].push_back(k);
  }
  usable_ = true;
}

std::int32_t OutlineArea::Column(double x) const {
  return static_cast<std::int32_t>(std::clamp(std::floor((x - (left_ - kMargin)) / kCell), 0.0, double(columns_ - 1)));
}

std::int32_t OutlineArea::Row(double y) const {
  return static_cast<std::int32_t>(std::clamp(std::floor((y - (top_ - kMargin)) / kCell), 0.0, double(rows_ - 1)));
}

// Whether an edge segment comes within kMargin of the triangle.
bool OutlineArea::EdgeNear(const double* x, const double* y) const {
  const double left = std::min({x[0], x[1], x[2]}) - kMargin, right = std::max({x[0], x[1], x[2]}) + kMargin;
  const double top = std::min({y[0], y[1], y[2]}) - kMargin, bottom = std::max({y[0], y[1], y[2]}) + kMargin;
  for (std::int32_t r = Row(top), r1 = Row(bottom); r <= r1; ++r) {
    for (std::int32_t c = Column(left), c1 = Column(right); c <= c1; ++c) {
      for (const std::uint32_t k : cells_[std::size_t(r) * std::size_t(columns_) + std::size_t(c)]) {
        const Segment& s = segments_[k];
        if (Crosses(s, left, top, right, bottom) && TriangleDistance(s, x, y) < kMargin) return true;
      }
    }
  }
  return false;
}

// Even-odd, by the crossings of a ray towards smaller x; only asked for points well clear of the
// edge, where rounding cannot flip a crossing.
bool OutlineArea::Inside(double x, double y) const {
  if (y < top_ || y > bottom_ || x < left_ || x > right_) return false;
  bool inside = false;
  for (const std::uint32_t k : bands_[std::size_t(Row(y))]) {
    const Segment& s = segments_[k];
    if ((s.ay > y) == (s.by > y)) continue;
    if (x < s.ax + (y - s.ay) * (s.bx - s.ax) / (s.by - s.ay)) inside = !inside;
  }
  return inside;
}

// The distance to the nearest edge segment, or `reach` when none is nearer (reach ≤ kMargin: every
// segment that near is listed in the point's cell).
double OutlineArea::DistanceToEdge(double x, double y, double reach) const {
  double nearest = reach;
  for (const std::uint32_t k : cells_[std::size_t(Row(y)) * std::size_t(columns_) + std::size_t(Column(x))]) {
    const Segment& s = segments_[k];
    const double dx = s.bx - s.ax, dy = s.by - s.ay, length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp(((x - s.ax) * dx + (y - s.ay) * dy) / length2, 0.0, 1.0) : 0.0;
    nearest = std::min(nearest, Length(x - (s.ax + t * dx), y - (s.ay + t * dy)));
  }
  return nearest;
}

OutlineArea::Verdict OutlineArea::Classify(const std::array<PointF, 3>& corners) const {
  if (!usable_) return Verdict::Unsure;
  double x[3], y[3];
  for (int i = 0; i < 3; ++i) {
    x[i] = corners[std::size_t(i)].x;
    y[i] = corners[std::size_t(i)].y;
    if (!std::isfinite(x[i]) || !std::isfinite(y[i])) return Verdict::Unsure;
  }
  const double left = std::min({x[0], x[1], x[2]}), right = std::max({x[0], x[1], x[2]});
  const double top = std::min({y[0], y[1], y[2]}), bottom = std::max({y[0], y[1], y[2]});
  if (right + kMargin < left_ || right_ < left - kMargin || bottom + kMargin < top_ || bottom_ < top - kMargin)
    return Verdict::Misses;
  const double area = std::abs((x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0])) / 2;
  if (!EdgeNear(x, y)) {
    // The edge does not cross the triangle: it lies wholly inside or wholly outside.
    if (!Inside((x[0] + x[1] + x[2]) / 3, (y[0] + y[1] + y[2]) / 3)) return Verdict::Misses;
    return area > 1 ? Verdict::Meets : Verdict::Unsure;
  }
  // The edge passes near: a disk of radius kMargin inside the triangle that also lies inside the
  // outline with its edge clear of it is overlap enough. Tried about the incentre, and just inside
  // each nearby edge segment where it passes closest to the incentre (a thin outline).
  const double a = Length(x[2] - x[1], y[2] - y[1]), b = Length(x[0] - x[2], y[0] - y[2]),
               c = Length(x[1] - x[0], y[1] - y[0]), perimeter = a + b + c;
  if (!(perimeter > 0) || 2 * area / perimeter < kMargin) return Verdict::Unsure;
  const double cx = (a * x[0] + b * x[1] + c * x[2]) / perimeter, cy = (a * y[0] + b * y[1] + c * y[2]) / perimeter;
  const auto deepInTriangle = [&](double px, double py) {
    for (int i = 0; i < 3; ++i) {
      const int j = (i + 1) % 3, k = (i + 2) % 3;
      const double ex = x[j] - x[i], ey = y[j] - y[i], length = Length(ex, ey);
      // Signed distance from edge i→j, positive on the side of the third corner.
      const double side = ((px - x[i]) * ey - (py - y[i]) * ex) / length;
      const double third = (x[k] - x[i]) * ey - (y[k] - y[i]) * ex;
      if ((third > 0 ? side : -side) < kMargin) return false;
    }
    return true;
  };
  const auto disk = [&](double px, double py) {
    return deepInTriangle(px, py) && DistanceToEdge(px, py, kMargin) >= kMargin && Inside(px, py);
  };
  if (disk(cx, cy)) return Verdict::Meets;
  const double offset = kMargin * (1 + 1e-6);
  for (std::int32_t r = Row(top), r1 = Row(bottom); r <= r1; ++r) {
    for (std::int32_t col = Column(left), c1 = Column(right); col <= c1; ++col) {
      for (const std::uint32_t k : cells_[std::size_t(r) * std::size_t(columns_) + std::size_t(col)]) {
        const Segment& s = segments_[k];
        const double dx = s.bx - s.ax, dy = s.by - s.ay, length = Length(dx, dy);
        if (!(length > 0)) continue;
        const double t = std::clamp(((cx - s.ax) * dx + (cy - s.ay) * dy) / (length * length), 0.0, 1.0);
        const double px = s.ax + t * dx, py = s.ay + t * dy, nx = -dy / length * offset, ny = dx / length * offset;
        if (disk(px + nx, py + ny) || disk(px - nx, py - ny)) return Verdict::Meets;
      }
    }
  }
  return Verdict::Unsure;
}

}  // namespace Inkora
