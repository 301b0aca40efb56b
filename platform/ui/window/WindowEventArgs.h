#pragma once

#include <atomic>
#include <memory>

#include "platform/threading/Clock.h"
#include "platform/threading/Task.h"
#include "platform/ui/core/Deferral.h"
#include "platform/ui/core/Size.h"
#include "platform/ui/input/VirtualKey.h"

namespace Platform::UI {

class WindowSizeChangedEventArgs {
 public:
  explicit WindowSizeChangedEventArgs(UI::Size size) : size_(size) {}
  UI::Size Size() const noexcept { return size_; }

 private:
  UI::Size size_;
};

// A key event of the window itself, raised whatever element has the focus.
class KeyEventArgs {
 public:
  KeyEventArgs(UI::VirtualKey key, CorePhysicalKeyStatus status) : key_(key), status_(status) {}

  UI::VirtualKey VirtualKey() const noexcept { return key_; }
  const CorePhysicalKeyStatus& KeyStatus() const noexcept { return status_; }
  bool Handled() const noexcept { return handled_; }
  void Handled(bool value) noexcept { handled_ = value; }

 private:
  UI::VirtualKey key_;
  CorePhysicalKeyStatus status_;
  bool handled_ = false;
};

// The user asked to go back (a back key or button). A handler that takes care of it sets Handled,
// so that nothing else goes back too.
class BackRequestedEventArgs {
 public:
  bool Handled() const noexcept { return handled_; }
  void Handled(bool value) noexcept { handled_ = value; }

 private:
  bool handled_ = false;
};

class RenderingEventArgs {
 public:
  explicit RenderingEventArgs(Threading::Milliseconds renderingTime) : renderingTime_(renderingTime) {}
  // The dispatcher clock's time of the frame.
  Threading::Milliseconds RenderingTime() const noexcept { return renderingTime_; }

 private:
  Threading::Milliseconds renderingTime_;
};

// Asks whether the window may close. A handler that sets Handled keeps it open; one that needs
// time (a question to the user) takes a deferral, and the window decides once every deferral
// is completed.
class CloseRequestedEventArgs {
 public:
  bool Handled() const noexcept { return handled_.load(); }
  void Handled(bool value) noexcept { handled_.store(value); }
  std::shared_ptr<Deferral> GetDeferral() { return deferrals_.GetDeferral(); }

  // Completes when the handlers have returned and every deferral is completed.
  Threading::Task<void> WhenDeferralsCompleted() { return deferrals_.WhenCompleted(); }

 private:
  std::atomic<bool> handled_{false};
  DeferralCollector deferrals_;
};

}  // namespace Platform::UI
