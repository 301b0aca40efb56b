#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/runtime/Event.h"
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
//
// A host that shows frames at the display's pace takes them over while it paces: every running
// storyboard then gets its frame on each Tick, at the dispatcher's time, and the timer rests.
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
  // A running storyboard will end by itself (its frames cannot be left out: it must end on time).
  bool HasEndingStoryboards() const noexcept;

  void AddPacer();
  void RemovePacer();
  // A frame of the display; true when it moved an animated value.
  bool Tick();
  // A storyboard began or stopped running.
  Runtime::Event<> RunningChanged;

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
  void CancelTimer();
  void Erase(const Storyboard& storyboard);

  std::weak_ptr<Threading::Dispatcher> dispatcher_;
  std::shared_ptr<Threading::IClock> clock_;
  std::vector<Entry> entries_;
  std::optional<Threading::IClock::TimerId> timer_;
  std::optional<Threading::Milliseconds> timerDue_;
  int pacers_ = 0;
};

}  // namespace Platform::UI
