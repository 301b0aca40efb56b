#include "engine/core/RenderStepTimer.h"

#include <algorithm>
#include <chrono>

namespace Inkora {
namespace {

std::uint64_t SteadyNanoseconds() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

}  // namespace

RenderStepTimer::RenderStepTimer() : RenderStepTimer(SteadyNanoseconds, 1'000'000'000) {}

RenderStepTimer::RenderStepTimer(Counter counter, std::uint64_t frequency)
    : counter_(std::move(counter)),
      frequency_(std::max<std::uint64_t>(frequency, 1)),
      lastTime_(counter_()),
      maxDelta_(frequency_ / 10) {}

void RenderStepTimer::Tick(const std::function<void()>& update) {
  const std::uint64_t now = counter_();
  std::uint64_t delta = now - lastTime_;
  lastTime_ = now;
  secondCounter_ += delta;
  delta = std::min(delta, maxDelta_);
  // maxDelta is a tenth of a second, so this cannot overflow for any real counter frequency.
  delta = delta * TicksPerSecond / frequency_;

  const std::uint32_t lastFrameCount = frameCount_;
  if (fixedTimeStep_) {
    // Within a quarter millisecond of the target counts as the target, so a display slightly off
    // 60 Hz does not drop or double frames.
    const std::uint64_t gap = delta > targetElapsedTicks_ ? delta - targetElapsedTicks_ : targetElapsedTicks_ - delta;
    if (gap < TicksPerSecond / 4000) delta = targetElapsedTicks_;
    leftOverTicks_ += delta;
    while (leftOverTicks_ >= targetElapsedTicks_) {
      elapsedTicks_ = targetElapsedTicks_;
      totalTicks_ += targetElapsedTicks_;
      leftOverTicks_ -= targetElapsedTicks_;
      ++frameCount_;
      if (update) update();
    }
  } else {
    elapsedTicks_ = delta;
    totalTicks_ += delta;
    leftOverTicks_ = 0;
    ++frameCount_;
    if (update) update();
  }

  if (frameCount_ != lastFrameCount) ++framesThisSecond_;
  if (secondCounter_ >= frequency_) {
    framesPerSecond_ = framesThisSecond_;
    framesThisSecond_ = 0;
    secondCounter_ %= frequency_;
  }
}

}  // namespace Inkora
