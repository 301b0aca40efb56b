/*
 * Records a path through a one-shot sink and publishes it to the geometry on Close. Open hands out
 * the sink, which gathers figures in its own PathData; until Close moves them across, reading the
 * geometry throws WrongState. Each figure holds a start point followed by the points of its
 * segments, one for a line and three for a cubic.
 */
#include "platform/graphics/PathGeometry.h"

#include <cmath>

#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/detail/PathData.h"

namespace Platform::Graphics {
namespace {

void CheckFinite(PointF p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
    throw GraphicsException(ErrorCode::InvalidArgument, "Path point is not finite");
  }
}

[[noreturn]] void WrongState(const char* message) {
  throw GraphicsException(ErrorCode::WrongState, message);
}

}  // namespace

// Keeps the geometry alive until Close hands it the figures.
class PathGeometry::Sink final : public Runtime::Object, public GeometrySink {
 public:
  explicit Sink(std::shared_ptr<PathGeometry> target) : target_(std::move(target)) {}

  void SetFillMode(FillMode mode) override {
    CheckOpen();
    path_.fillMode = mode;
  }

  void BeginFigure(PointF start, FigureBegin begin) override {
    CheckOpen();
    if (figure_) WrongState("BeginFigure inside a figure");
    CheckFinite(start);
    // The pointer into the vector stays valid because another figure can be added only after
    // EndFigure has cleared it.
    figure_ = &path_.figures.emplace_back();
    figure_->points.push_back(start);
    figure_->filled = begin == FigureBegin::Filled;
  }

  void AddLine(PointF point) override {
    CheckFigure();
    // Checked before anything is appended, so a rejected point leaves the segment and point lists
    // in step.
    CheckFinite(point);
    figure_->segments.push_back(detail::SegmentKind::Line);
    figure_->points.push_back(point);
  }

  void AddBezier(const BezierSegment& b) override {
    CheckFigure();
    for (PointF p : {b.point1, b.point2, b.point3}) CheckFinite(p);
    figure_->segments.push_back(detail::SegmentKind::Cubic);
    figure_->points.insert(figure_->points.end(), {b.point1, b.point2, b.point3});
  }

  // Raised to a cubic exactly: control points two thirds of the way to the quadratic's.
  void AddQuadraticBezier(const QuadraticBezierSegment& q) override {
    CheckFigure();
    CheckFinite(q.point1);
    CheckFinite(q.point2);
    const PointF p0 = figure_->points.back();
    // For a quadratic from (0,0) through control (3,3) to (6,0), the cubic's controls are (2,2)
    // and (4,2).
    const PointF c1{p0.x + 2.0f / 3 * (q.point1.x - p0.x), p0.y + 2.0f / 3 * (q.point1.y - p0.y)};
    const PointF c2{q.point2.x + 2.0f / 3 * (q.point1.x - q.point2.x),
                    q.point2.y + 2.0f / 3 * (q.point1.y - q.point2.y)};
    figure_->segments.push_back(detail::SegmentKind::Cubic);
    figure_->points.insert(figure_->points.end(), {c1, c2, q.point2});
  }

  void EndFigure(FigureEnd end) override {
    CheckFigure();
    figure_->closed = end == FigureEnd::Closed;
    figure_ = nullptr;
  }

  void Close() override {
    CheckOpen();
    if (figure_) WrongState("Close inside a figure");
    *target_->path_ = std::move(path_);
    target_->closed_ = true;
    // Dropping the reference is also what marks the sink closed: CheckOpen tests this pointer, so
    // it must come after the last use of the geometry.
    target_.reset();
  }

 private:
  void CheckOpen() const {
    if (!target_) WrongState("The geometry sink is closed");
  }
  void CheckFigure() const {
    CheckOpen();
    if (!figure_) WrongState("No figure has begun");
  }

  std::shared_ptr<PathGeometry> target_;
  detail::PathData path_;
  // The figure being built, inside path_; null between figures.
  detail::PathFigure* figure_ = nullptr;
};

PathGeometry::PathGeometry() = default;

std::shared_ptr<PathGeometry> PathGeometry::Create() {
  return std::shared_ptr<PathGeometry>(new PathGeometry());
}

std::shared_ptr<GeometrySink> PathGeometry::Open() {
  if (opened_) WrongState("A path geometry can be opened once");
  opened_ = true;
  // shared_from_this needs the geometry to be owned by a shared_ptr already, which Create
  // guarantees. If the sink is dropped without Close, the geometry stays unreadable, as it cannot
  // be opened again.
  return std::make_shared<Sink>(std::static_pointer_cast<PathGeometry>(shared_from_this()));
}

const detail::PathData& PathGeometry::Path() const {
  if (!closed_) WrongState("The path geometry has not been closed");
  return *path_;
}

std::uint32_t PathGeometry::FigureCount() const {
  return static_cast<std::uint32_t>(Path().figures.size());
}

// A quadratic counts as one segment, being stored as one cubic. The closing edge of a closed
// figure is not counted.
std::uint32_t PathGeometry::SegmentCount() const {
  std::size_t count = 0;
  for (const detail::PathFigure& f : Path().figures) count += f.segments.size();
  return static_cast<std::uint32_t>(count);
}

}  // namespace Platform::Graphics
