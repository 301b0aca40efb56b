#pragma once

#include <memory>

#include "platform/runtime/Object.h"
#include "platform/threading/Task.h"

namespace Platform::UI {

enum class ApplicationViewMode { Default = 0, CompactOverlay = 1 };

// The view of the user-interface thread's window: its view mode. The desktop has no compact
// overlay, so asking for one gives false; a host or a test sets the mode it shows with SetViewMode.
class ApplicationView : public Runtime::Object {
 public:
  // The calling thread's view; each dispatcher thread has its own, in Default mode at first.
  static std::shared_ptr<ApplicationView> GetForCurrentView();

  ApplicationViewMode ViewMode() const noexcept { return mode_; }
  bool IsViewModeSupported(ApplicationViewMode mode) const noexcept { return mode == ApplicationViewMode::Default; }
  // True once the view shows `mode`; false for a mode the desktop does not offer.
  Threading::Task<bool> TryEnterViewModeAsync(ApplicationViewMode mode);
  void SetViewMode(ApplicationViewMode mode) { mode_ = mode; }

 private:
  ApplicationViewMode mode_ = ApplicationViewMode::Default;
};

}  // namespace Platform::UI
