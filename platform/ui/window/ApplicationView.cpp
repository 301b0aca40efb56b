/*
 * Keeps one view object per thread, replaced when the thread's dispatcher changes, and answers
 * mode requests with tasks that are already complete.
 */
#include "platform/ui/window/ApplicationView.h"

#include "platform/threading/Dispatcher.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

namespace {
thread_local std::shared_ptr<ApplicationView> t_view;
// Weak, so that the cached view does not keep a finished dispatcher alive.
thread_local std::weak_ptr<Threading::Dispatcher> t_viewDispatcher;
}  // namespace

std::shared_ptr<ApplicationView> ApplicationView::GetForCurrentView() {
  // A new dispatcher on the thread (a new test) starts with a new view.
  auto dispatcher = Threading::Dispatcher::ForCurrentThread();
  // An expired dispatcher locks to null and so differs from a live one. With no dispatcher before
  // or now, null equals null and the view is kept.
  if (!t_view || t_viewDispatcher.lock() != dispatcher) {
    t_view = std::make_shared<ApplicationView>();
    t_viewDispatcher = dispatcher;
  }
  return t_view;
}

Threading::Task<bool> ApplicationView::TryEnterViewModeAsync(ApplicationViewMode mode) {
  if (!IsViewModeSupported(mode)) return Threading::Task<bool>::FromResult(false);
  mode_ = mode;
  return Threading::Task<bool>::FromResult(true);
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::ApplicationViewMode) {
  using Platform::UI::ApplicationViewMode;
  type.Member("Default", ApplicationViewMode::Default);
  type.Member("CompactOverlay", ApplicationViewMode::CompactOverlay);
}

PLATFORM_TYPE(Platform::UI::ApplicationView) {}
