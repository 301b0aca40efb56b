/*
 * Flattens each figure into vertices that carry their distance, segment and curve parameter, then
 * answers where a given distance falls. The constructor turns lines into cubics and passes every
 * segment through Append, which extends the running distance. PointAt picks the figure for a path
 * distance, and PointOn finds the chord and evaluates the curve it came from.
 */
#include "platform/graphics/detail/PathMeasure.h"

#include <algorithm>
#include <cmath>

namespace Platform::Graphics::detail {
namespace {

double Distance(PointF a, PointF b) { return std::hypot(double{b.x} - a.x, double{b.y} - a.y); }

// Control points at thirds keep the parameter proportional to the distance along the line.
Cubic LineAsCubic(PointF a, PointF b) {
  const float dx = (b.x - a.x) / 3, dy = (b.y - a.y) / 3;
  return {a, PointF{a.x + dx, a.y + dy}, PointF{b.x - dx, b.y - dy}, b};
}

// Leaves the vector untouched when it has no usable length, and the caller then picks another
// direction.
bool Normalize(PointF& v) {
  const double length = std::hypot(double{v.x}, double{v.y});
  if (!(length > 1e-12) || !std::isfinite(length)) return false;
  v = {static_cast<float>(v.x / length), static_cast<float>(v.y / length)};
  return true;
}

}  // namespace

PathMeasure::PathMeasure(const PathData& path, float tolerance, OpenFigures openFigures) {
  const bool closeFigures = openFigures == OpenFigures::Closed;
  for (const PathFigure& source : path.figures) {
    Figure& figure = figures_.emplace_back();
    figure.filled = source.filled;
    figure.closed = source.closed;
    figure.start = length_;
    std::size_t i = 0;
    for (SegmentKind kind : source.segments) {
      if (kind == SegmentKind::Line) {
        figure.segments.push_back(LineAsCubic(source.points[i], source.points[i + 1]));
        i += 1;
      } else {
        figure.segments.push_back(
            {source.points[i], source.points[i + 1], source.points[i + 2], source.points[i + 3]});
        i += 3;
      }
    }
    // Skipped when the last point already meets the first, which avoids a closing segment of no
    // length.
    if ((source.closed || closeFigures) && source.points.back() != source.points.front()) {
      figure.segments.push_back(LineAsCubic(source.points.back(), source.points.front()));
    }
    // Append measures from the last vertex, so the start must be in place before the first call.
    figure.vertices.push_back({source.points.front(), 0, 0, 0});
    // Append adds each segment to the figure itself, so the list is moved out first to avoid
    // entering them twice.
    std::vector<Cubic> segments = std::move(figure.segments);
    figure.segments.clear();
    for (const Cubic& c : segments) Append(figure, c, tolerance);
    length_ += figure.Length();
  }
}

void PathMeasure::PointAt(double distance, PointF& point, PointF& tangent) const {
  point = {0, 0};
  tangent = {1, 0};
  if (figures_.empty()) return;
  // The negated test sends a NaN to the start along with negative distances.
  if (!(distance > 0)) distance = 0;
  distance = std::min(distance, length_);
  // The first figure that reaches the distance; a zero-length figure only at its own start.
  auto figure = std::find_if(figures_.begin(), figures_.end(), [&](const Figure& f) {
    return distance <= f.start + f.Length();
  });
  // Rounding in the sums can leave the distance just past the last figure's end.
  if (figure == figures_.end()) figure = std::prev(figures_.end());
  PointOn(*figure, distance - figure->start, point, tangent);
}

void PathMeasure::Append(Figure& figure, const Cubic& c, float tolerance) {
  const auto s = static_cast<std::uint32_t>(figure.segments.size());
  figure.segments.push_back(c);
  const std::uint32_t steps = CubicFlatteningSteps(c, tolerance);
  for (std::uint32_t k = 1; k <= steps; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(steps);
    // The last vertex takes the end point itself, so neighbouring segments join without a rounding
    // gap.
    const PointF p = k == steps ? c[3] : CubicPoint(c, t);
    const double d = figure.vertices.back().distance + Distance(figure.vertices.back().point, p);
    figure.vertices.push_back({p, d, s, t});
  }
}

void PathMeasure::PointOn(const Figure& figure, double local, PointF& point, PointF& tangent, std::size_t hint) {
  const auto& v = figure.vertices;
  point = v.empty() ? PointF{0, 0} : v.front().point;
  tangent = {1, 0};
  if (v.size() < 2) return;
  // At least 1, so that the vertex found has one before it.
  const auto from = v.begin() + static_cast<std::ptrdiff_t>(std::clamp<std::size_t>(hint, 1, v.size() - 1));
  auto after = std::lower_bound(from, v.end(), local, [](const Vertex& x, double d) { return x.distance < d; });
  if (after == v.end()) after = std::prev(v.end());
  const Vertex& b = *after;
  const Vertex& a = *std::prev(after);
  const double chord = b.distance - a.distance;
  // With vertices at distances 4 and 10, a local distance of 7 gives f = 0.5; a chord of no length
  // gives 0 instead of a division by zero.
  const double f = chord > 0 ? (local - a.distance) / chord : 0;
  // When the chord opens a new segment, `a` still carries the end parameter of the previous one,
  // so the new segment is entered at 0.
  const float t0 = a.segment == b.segment ? a.t : 0.0f;
  const double t = t0 + (b.t - t0) * f;
  const Cubic& c = figure.segments[b.segment];
  point = CubicPoint(c, t);
  tangent = CubicDerivative(c, t);
  if (Normalize(tangent)) return;
  // The derivative vanishes where control points coincide; the chord's direction stands in, and
  // for a chord of no length the x axis.
  tangent = {b.point.x - a.point.x, b.point.y - a.point.y};
  if (!Normalize(tangent)) tangent = {1, 0};
}

}  // namespace Platform::Graphics::detail
