/*
 * Turns a growing list of touches into a smoothed curve that can be asked for its length and for
 * the point at a distance. Update feeds new touches into a running measure, and both queries read
 * what the last Update left. In rebuild mode a geometry made from all touches answers instead.
 */
#include "engine/brushes/StrokeCurve.h"

namespace Inkora {

using Platform::Graphics::PointF;

namespace {
PointF Midpoint(PointF a, PointF b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; }
}  // namespace

void StrokeCurve::Update(const std::vector<std::shared_ptr<Touch>>& touches, const MidpointTaken& taken) {
  if (touches.empty()) {
    count_ = 0;
    first_.reset();
    measure_ = Platform::Graphics::CurveMeasure();
    geometry_.reset();
    return;
  }
  // Rebuild mode starts over on each call, so `taken` hears of every touch again.
  if (touches.size() < count_ || touches.front() != first_ || rebuilds_) {
    count_ = 1;
    first_ = touches.front();
    previousMidpoint_ = {};
    measure_.Begin(first_->Point());
  }
  // Touches (0, 0), (10, 0), (10, 10) give midpoints (5, 0) and (10, 5), and a single cubic from
  // (0, 0) to (10, 5): the curve stops halfway to the last touch.
  for (std::size_t i = count_; i < touches.size(); ++i) {
    const PointF before = touches[i - 1]->Point();
    const PointF midpoint = Midpoint(before, touches[i]->Point());
    if (taken) taken(previousMidpoint_, midpoint);
    if (i >= 2) measure_.AddBezier(previousMidpoint_, before, midpoint);
    previousMidpoint_ = midpoint;
  }
  count_ = touches.size();
  if (!rebuilds_) return;
  geometry_ = Platform::Graphics::PathGeometry::Create();
  auto sink = geometry_->Open();
  sink->BeginFigure(touches.front()->Point(), Platform::Graphics::FigureBegin::Filled);
  PointF previous{};
  for (std::size_t i = 1; i < touches.size(); ++i) {
    const PointF midpoint = Midpoint(touches[i - 1]->Point(), touches[i]->Point());
    if (i >= 2) sink->AddBezier({previous, touches[i - 1]->Point(), midpoint});
    previous = midpoint;
  }
  sink->EndFigure(Platform::Graphics::FigureEnd::Open);
  sink->Close();
}

double StrokeCurve::Length() const {
  if (geometry_) return geometry_->ComputeLength();
  return measure_.HasBegun() ? measure_.Length() : 0;
}

PointF StrokeCurve::PointAt(double distance) const {
  if (geometry_) return geometry_->ComputePointAtLength(static_cast<float>(distance)).point;
  return measure_.PointAtLength(distance).point;
}

}  // namespace Inkora
