/*
 * Measures a growing chain of cubic Béziers by flattening each one as it is added and answering
 * from the stored vertices. Begin has to come before AddBezier. PointAtLength keeps a cursor
 * between queries, and as it moves inside a const method, threads sharing one object need a lock
 * even for reading.
 */
#include "platform/graphics/CurveMeasure.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/detail/PathMeasure.h"

namespace Platform::Graphics {

namespace detail {
struct CurveFigure {
  PathMeasure::Figure figure;
  // The vertex the last query ended at: later queries at greater distances start there.
  mutable std::size_t cursor = 1;
  // The last distance asked for, after clamping; a smaller one sends the cursor back to 1.
  mutable double cursorDistance = 0;
};
}  // namespace detail

// Zero, negative, NaN and infinite tolerances give way to the default, and positive ones are
// raised to at least 0.001, so 0.0001 becomes 0.001.
CurveMeasure::CurveMeasure(float flatteningTolerance)
    : figure_(std::make_unique<detail::CurveFigure>()),
      tolerance_(detail::PathMeasure::MeasuringTolerance(
          flatteningTolerance > 0 && std::isfinite(flatteningTolerance) ? std::max(flatteningTolerance, 1e-3f)
                                                                         : DefaultFlatteningTolerance)) {}

CurveMeasure::~CurveMeasure() = default;
// A moved-from object has no figure left: it may only be destroyed or assigned to.
CurveMeasure::CurveMeasure(CurveMeasure&&) noexcept = default;
CurveMeasure& CurveMeasure::operator=(CurveMeasure&&) noexcept = default;

// Replacing the whole figure also resets the cursor, which would otherwise point into the old
// curve.
void CurveMeasure::Begin(PointF point) {
  *figure_ = {};
  figure_->figure.filled = true;
  figure_->figure.vertices.push_back({point, 0, 0, 0});
}

void CurveMeasure::AddBezier(PointF control1, PointF control2, PointF end) {
  auto& figure = figure_->figure;
  if (figure.vertices.empty()) throw GraphicsException(ErrorCode::WrongState, "The curve has not begun");
  const PointF start = figure.segments.empty() ? figure.vertices.front().point : figure.segments.back()[3];
  detail::PathMeasure::Append(figure, {start, control1, control2, end}, tolerance_);
}

bool CurveMeasure::HasBegun() const { return !figure_->figure.vertices.empty(); }

std::size_t CurveMeasure::SegmentCount() const { return figure_->figure.segments.size(); }

double CurveMeasure::Length() const { return figure_->figure.Length(); }

PointDescription CurveMeasure::PointAtLength(double distance) const {
  const auto& figure = figure_->figure;
  PointDescription result;
  // The negated test turns NaN into 0 along with negative distances.
  if (!(distance > 0)) distance = 0;
  distance = std::min(distance, figure.Length());
  if (distance < figure_->cursorDistance) figure_->cursor = 1;
  detail::PathMeasure::PointOn(figure, distance, result.point, result.unitTangent, figure_->cursor);
  // The answer lies on the chord ending at the first vertex at or beyond the distance; the next
  // query may start from the chord's first vertex.
  const auto& v = figure.vertices;
  // With vertices at distances 0, 10 and 25 and a query at 12, i moves from 1 to 2 and stops
  // there, on the end of the chord holding the answer.
  std::size_t i = std::max<std::size_t>(figure_->cursor, 1);
  while (i + 1 < v.size() && v[i].distance < distance) ++i;
  figure_->cursor = i;
  figure_->cursorDistance = distance;
  return result;
}

}  // namespace Platform::Graphics
