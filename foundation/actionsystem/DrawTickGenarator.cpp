#include "foundation/actionsystem/DrawTickGenarator.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/runtime/Exceptions.h"

namespace Lumiva::ActionSystem {

using Platform::Threading::CancellationToken;
using Platform::Threading::DispatcherPriority;

namespace {

DispatcherPriority NextPriority(double elapsed, double frame) {
  if (elapsed < 0.8 * frame) return DispatcherPriority::Low;
  if (elapsed <= 1.3 * frame) return DispatcherPriority::Normal;
  return DispatcherPriority::High;
}

}  // namespace

DrawTickGenarator::DrawTickGenarator(std::shared_ptr<Platform::Threading::Dispatcher> dispatcher)
    : dispatcher_(std::move(dispatcher)) {
  if (!dispatcher_) throw Platform::Runtime::ArgumentNullException("dispatcher");
}

DrawTickGenarator::~DrawTickGenarator() { Stop(); }

void DrawTickGenarator::Start() {
  if (tokenSource_) return;
  tokenSource_.emplace();
  Invoke(DispatcherPriority::High);
}

void DrawTickGenarator::Stop() {
  if (!tokenSource_) return;
  auto source = std::move(*tokenSource_);
  tokenSource_.reset();
  source.Cancel();
}

void DrawTickGenarator::OnTick() {
  tick_(weak_from_this().lock(), Platform::Runtime::EventArgs{});
}

void DrawTickGenarator::Invoke(DispatcherPriority priority) {
  if (tokenSource_) Post(priority, tokenSource_->Token());
}

void DrawTickGenarator::Fps(double value) {
  if (!std::isfinite(value) || value <= 0)
    throw Platform::Runtime::ArgumentOutOfRangeException("value");
  fps_ = value;
}

void DrawTickGenarator::Post(DispatcherPriority priority, CancellationToken token) {
  if (token.IsCancellationRequested()) return;
  // The token is checked before the generator is touched: a stopped loop's step may outlive it.
  // The task is not kept: a failed tick reaches the unobserved-task handler.
  dispatcher_->InvokeAsync(
      [self = this, token] {
        if (!token.IsCancellationRequested()) self->Step(token);
      },
      priority);
}

// Each step re-posts with its own token, never the current one: a step of a stopped loop must not
// join a loop started after it.
void DrawTickGenarator::Step(const CancellationToken& token) {
  auto keepAlive = weak_from_this().lock();
  auto now = dispatcher_->Clock()->Now();
  double elapsed = lastTime_ ? std::chrono::duration<double>(now - *lastTime_).count()
                             : std::numeric_limits<double>::infinity();
  std::exception_ptr tickError;
  if (elapsed >= 1.0 / fps_) {
    try {
      OnTick();
    } catch (...) {
      tickError = std::current_exception();
    }
    lastTime_ = now;
  }
  Post(NextPriority(elapsed, 1.0 / fps_), token);
  if (tickError) std::rethrow_exception(tickError);
}

}  // namespace Lumiva::ActionSystem
