#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/threading/Clock.h"

namespace Platform::Threading {
class Dispatcher;
}

namespace Platform::UI {

class Storyboard;

// Drives the running storyboards of one dispatcher thread, 60 frames a second on the dispatcher's
// clock. Each storyboard's frames fall at whole milliseconds from its own start (frame k at
// ⌈k × 1000 / 60⌉), so 100 ms after Begin is a frame, and one more falls where it ends. Frames are timed work: between them nothing
// waits in the dispatcher's queue, so an endless animation never keeps the queue busy.
class AnimationTicker : public std::enable_shared_from_this<AnimationTicker> {
 public:
  // The calling thread's ticker; fails with an invalid-operation error where no dispatcher runs.
  static std::shared_ptr<AnimationTicker> ForCurrentThread();
  explicit AnimationTicker(std::shared_ptr<Threading::Dispatcher> dispatcher);
  ~AnimationTicker();

  Threading::Milliseconds Now() const;
  // Frames for `storyboard` from `start` on, until it is removed; the first frame is the caller's.
  void Add(const std::shared_ptr<Storyboard>& storyboard, Threading::Milliseconds start);
  void Remove(const Storyboard& storyboard);
  std::size_t RunningCount() const noexcept { return entries_.size(); }

 private:
  struct Entry {
    std::shared_ptr<Storyboard> storyboard;
    Threading::Milliseconds start;
    std::int64_t frame;  // the next frame's number
    std::optional<Threading::Milliseconds> end;
    Threading::Milliseconds GridDue() const;
    Threading::Milliseconds Due() const;
  };

  void Schedule();
  void OnFrame();

  std::weak_ptr<Threading::Dispatcher> dispatcher_;
  std::shared_ptr<Threading::IClock> clock_;
  std::vector<Entry> entries_;
  std::optional<Threading::IClock::TimerId> timer_;
  std::optional<Threading::Milliseconds> timerDue_;
};

}  // namespace Platform::UI
