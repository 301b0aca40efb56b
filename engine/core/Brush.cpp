/*
 * Keeps a stroke's touches and flags and tells the owning layer when the stroke changes. Add, End
 * and ClearTouches finish by marking the layer for redraw, while the plain setters only store
 * their value. SetUpBrush, DXDispose and Draw do nothing here but refuse a disposed brush.
 */
#include "engine/core/Brush.h"

#include "engine/core/Layer.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

const DrawCompleted& Brush::drawCompleted() const {
  ThrowIfDisposed();
  return drawCompleted_;
}

void Brush::drawCompleted(DrawCompleted value) {
  ThrowIfDisposed();
  drawCompleted_ = std::move(value);
}

bool Brush::IsDrawNeeded() const {
  ThrowIfDisposed();
  return isDrawNeeded_;
}

void Brush::IsDrawNeeded(bool value) {
  ThrowIfDisposed();
  isDrawNeeded_ = value;
}

bool Brush::InProgress() const {
  ThrowIfDisposed();
  return inProgress_;
}

void Brush::InProgress(bool value) {
  ThrowIfDisposed();
  inProgress_ = value;
}

void Brush::MarkParent() {
  // The lock fails when no layer is set or it is already gone, and the mark is then skipped.
  if (auto layer = parent_.lock()) layer->IsDrawNeeded(true);
}

void Brush::ClearTouches() {
  ThrowIfDisposed();
  touches_.clear();
  MarkParent();
}

void Brush::Add(std::shared_ptr<Touch> touch) {
  ThrowIfDisposed();
  if (!touch) throw Platform::Runtime::ArgumentNullException("touch");
  touches_.push_back(std::move(touch));
  inProgress_ = true;
  MarkParent();
}

void Brush::End() {
  ThrowIfDisposed();
  inProgress_ = false;
  MarkParent();
}

void Brush::SetUpBrush(const std::shared_ptr<DrawingContext>&) { ThrowIfDisposed(); }

void Brush::DXDispose() { ThrowIfDisposed(); }

void Brush::Draw(const std::shared_ptr<DrawingContext>&, std::function<void()>) { ThrowIfDisposed(); }

Platform::Graphics::ColorF Brush::HueToRgb(double hue) {
  // Without this, 360 would give x = 6, past the last sector, and come out white.
  if (hue == 360) hue = 0;
  const double x = hue / 60;
  const auto f = static_cast<float>(x);
  if (x >= 0 && x < 1) return {1, f, 0, 1};
  // For hue 90, x is 1.5, so red is 2 - 1.5 = 0.5 and the colour is {0.5, 1, 0, 1}.
  if (x >= 1 && x < 2) return {2 - f, 1, 0, 1};
  if (x >= 2 && x < 3) return {0, 1, f - 2, 1};
  if (x >= 3 && x < 4) return {0, 4 - f, 1, 1};
  if (x >= 4 && x < 5) return {f - 4, 0, 1, 1};
  if (x >= 5 && x < 6) return {1, 0, 6 - f, 1};
  // NaN fails every comparison above and so ends here too.
  return {1, 1, 1, 1};
}

void Brush::Teardown() {
  drawCompleted_ = nullptr;
  parent_.reset();
  touches_.clear();
}

}  // namespace Inkora
