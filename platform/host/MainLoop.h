#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace Platform::Threading {
class Dispatcher;
}

namespace Platform::Host {

// Drives the calling thread's dispatcher from the desktop's event loop. Dispatcher work runs in
// slices of at most SliceLimit, below input and drawing, so that neither starves; idle work runs
// only when nothing else is waiting. SIGTERM, SIGHUP and SIGINT arrive as events of the loop
// (they must be blocked in every other thread, which inherit that from the main one).
class MainLoop {
 public:
  static constexpr std::chrono::milliseconds SliceLimit{8};

  explicit MainLoop(std::shared_ptr<Threading::Dispatcher> dispatcher);
  ~MainLoop();
  MainLoop(const MainLoop&) = delete;
  MainLoop& operator=(const MainLoop&) = delete;

  // Runs the loop until `done` holds or `deadline` passes. `done` is asked after every event.
  void RunUntil(const std::function<bool()>& done,
                std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());
  // Ends a wait of RunUntil so that `done` is asked again; from any thread.
  void Wake();
  // One of the end signals has arrived.
  bool SessionEnded() const noexcept { return sessionEnded_; }
  // The slices the loop has run, for tests that check the limit.
  std::chrono::steady_clock::duration LongestSlice() const noexcept { return longestSlice_; }

 private:
  struct Sources;

  std::shared_ptr<Threading::Dispatcher> dispatcher_;
  std::unique_ptr<Sources> sources_;
  bool sessionEnded_ = false;
  std::chrono::steady_clock::duration longestSlice_{};
};

}  // namespace Platform::Host
