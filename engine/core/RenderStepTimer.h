#pragma once

#include <cstdint>
#include <functional>

namespace Inkora {

// Frame timing of the DirectX page's render loop, in ticks of 100 ns. Stalls count as at most
// 0.1 s. In variable-step mode (the default) each Tick is one frame of whatever length passed; in
// fixed-step mode it runs as many frames of TargetElapsedTicks as have built up, snapping deltas
// within a quarter millisecond of the target to it.
class RenderStepTimer {
 public:
  static constexpr std::uint64_t TicksPerSecond = 10'000'000;
  using Counter = std::function<std::uint64_t()>;

  // The steady clock, in nanoseconds.
  RenderStepTimer();
  // Reads `counter`, which counts `frequency` times a second (at least 1).
  RenderStepTimer(Counter counter, std::uint64_t frequency);

  std::uint64_t ElapsedTicks() const { return elapsedTicks_; }
  std::uint64_t TotalTicks() const { return totalTicks_; }
  std::uint32_t FrameCount() const { return frameCount_; }
  std::uint32_t FramesPerSecond() const { return framesPerSecond_; }
  bool IsFixedTimeStep() const { return fixedTimeStep_; }
  void IsFixedTimeStep(bool value) { fixedTimeStep_ = value; }
  std::uint64_t TargetElapsedTicks() const { return targetElapsedTicks_; }
  // Values below 1 count as 1.
  void TargetElapsedTicks(std::uint64_t value) { targetElapsedTicks_ = value ? value : 1; }

  // Counts the time since the last Tick; `update` runs once per frame counted.
  void Tick(const std::function<void()>& update = {});

 private:
  Counter counter_;
  std::uint64_t frequency_;
  std::uint64_t lastTime_;
  std::uint64_t maxDelta_;
  std::uint64_t elapsedTicks_ = 0;
  std::uint64_t totalTicks_ = 0;
  std::uint64_t leftOverTicks_ = 0;
  std::uint32_t frameCount_ = 0;
  std::uint32_t framesPerSecond_ = 0;
  std::uint32_t framesThisSecond_ = 0;
  std::uint64_t secondCounter_ = 0;
  bool fixedTimeStep_ = false;
  std::uint64_t targetElapsedTicks_ = TicksPerSecond / 60;
};

}  // namespace Inkora
