#pragma once

namespace Platform::Host::detail {

// While one lives, the desktop's loop on this thread runs no dispatcher work: a wait that serves
// the desktop's events from inside a toolkit or engine callback must not run application code.
// GLib still dispatches a source below the priority a wait asks for when nothing above it is
// ready, so the limit is kept here instead. Nests; the work runs when the loop next turns.
class HeldDispatcherWork {
 public:
  HeldDispatcherWork();
  ~HeldDispatcherWork();
  HeldDispatcherWork(const HeldDispatcherWork&) = delete;
  HeldDispatcherWork& operator=(const HeldDispatcherWork&) = delete;

  static bool OnThisThread() noexcept;
};

}  // namespace Platform::Host::detail
