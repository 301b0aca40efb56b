/*
 * Wraps storyboards, dispatcher work and page navigation in tasks that can be awaited, and lists
 * elements of the visual tree. An opacity fade builds a storyboard and passes it to BeginAsync,
 * where the event handlers and the cancellation callback share one wait object, and whichever
 * comes first settles the task. The navigation overloads differ in the Navigate call they wrap and
 * in their number of attempts; Retry runs the loop for them. The tree walks return fresh vectors,
 * built on GetChildren, which reads a panel's own collection and otherwise asks VisualTreeHelper.
 */
#include "shell/extensions/FrameworkElementExtensions.h"

#include <chrono>

#include "platform/runtime/Exceptions.h"
#include "platform/ui/animation/DoubleAnimation.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/navigation/NavigationTransitionInfo.h"
#include "platform/ui/layout/Panel.h"
#include "platform/ui/animation/Storyboard.h"

namespace Lumiva {

using Platform::Threading::CancellationTokenRegistration;
using Platform::Threading::Task;
using Platform::Threading::TaskCompletionSource;
using namespace Platform::UI;

namespace {

// With kRetryDelay after each refusal, 50 attempts spend about 5 seconds in delays and 500 about
// 50 seconds.
constexpr int kAttempts = 50;
constexpr int kAttemptsWithParameter = 500;
constexpr std::chrono::milliseconds kRetryDelay{100};
constexpr int kImmediateOpacity = 20;

// One wait for a storyboard: ends once, and then lets go of the storyboard's events.
struct StoryboardWait {
  TaskCompletionSource<void> source;
  // Doubles as the state of the wait: non-null while it is pending, null once it has ended.
  std::shared_ptr<Storyboard> storyboard;
  Platform::Runtime::EventToken completed;
  Platform::Runtime::EventToken stopped;
  // Stays default-constructed when the token can never be cancelled.
  CancellationTokenRegistration registration;

  // Breaks the ownership circle in which the storyboard's handlers hold the wait and the wait
  // holds the storyboard. A second call finds the storyboard null and does nothing.
  void Release() {
    if (!storyboard) return;
    storyboard->Completed.remove(completed);
    storyboard->Stopped.remove(stopped);
    storyboard.reset();
    registration.Dispose();
  }
};

}  // namespace

Task<void> FrameworkElementExtensions::InvokeAsync(const DispatcherPtr& disp, Token token,
                                                   std::function<void(Token)> act, Priority priority) {
  // The explicit <void> selects the template in the header; without it overload resolution would
  // prefer this very function and recurse without end.
  return InvokeAsync<void>(disp, token, std::move(act), priority);
}

Task<void> FrameworkElementExtensions::InvokeAsync(const DispatcherPtr& disp, std::function<void()> act,
                                                   Priority priority) {
  std::function<void(Token)> wrapped;
  // An empty `act` must leave `wrapped` empty, because the template tests it before calling. A
  // lambda around an empty function would pass that test and then throw std::bad_function_call.
  if (act) wrapped = [act = std::move(act)](Token) { act(); };
  return InvokeAsync<void>(disp, Token::None(), std::move(wrapped), priority);
}

Task<void> FrameworkElementExtensions::BeginAsync(std::shared_ptr<Storyboard> sb, Token token) {
  if (!sb) return Task<void>::FromException(std::make_exception_ptr(Platform::Runtime::ArgumentNullException("sb")));
  auto wait = std::make_shared<StoryboardWait>();
  wait->storyboard = sb;
  auto task = wait->source.GetTask();
  // The cancellation callback gets only a weak reference, so a long-lived token does not keep a
  // finished wait alive.
  std::weak_ptr<StoryboardWait> weak = wait;
  if (token.CanBeCanceled()) {
    auto dispatcher = sb->Dispatcher();
    wait->registration = token.Register([weak, dispatcher, token] {
      auto cancel = [weak, token] {
        auto self = weak.lock();
        // Checked when the callback really runs, possibly after being queued: by then the wait may
        // be gone or ended, or the storyboard no longer active.
        if (!self || !self->storyboard || self->storyboard->GetCurrentState() != ClockState::Active) return;
        // Release clears the member, so a local copy is needed for the Stop below.
        auto storyboard = self->storyboard;
        // Detaches the handlers before Stop, so that the Stopped handler cannot settle the task
        // first and the cancellation carries this token.
        self->Release();
        self->source.TrySetCanceled(token);
        storyboard->Stop();
      };
      // Cancellation may come from any thread; the storyboard lives on its dispatcher's.
      if (!dispatcher || dispatcher->HasThreadAccess()) cancel();
      else dispatcher->Post(Platform::Threading::DispatcherPriority::Normal, cancel);
    });
  }
  // The storyboard holds the wait through its handlers until the wait ends.
  wait->completed = sb->Completed.add([wait](const auto&, const auto&) {
    wait->Release();
    wait->source.TrySetResult();
  });
  wait->stopped = sb->Stopped.add([wait](const auto&, const auto&) {
    wait->Release();
    wait->source.TrySetCanceled();
  });
  // Both handlers are attached before Begin, so an event raised during the call is not missed. An
  // exception from Begin goes into the task, after Release has freed the handlers that would
  // otherwise keep the wait alive.
  try {
    sb->Begin();
  } catch (...) {
    wait->Release();
    wait->source.TrySetException(std::current_exception());
  }
  return task;
}

Task<void> FrameworkElementExtensions::SetOpacityAsync(ElementPtr element, double fromValue, double toValue,
                                                       Token token, int duration) {
  // Tested first, so a cancelled token leaves the opacity untouched even for an immediate change.
  if (token.IsCancellationRequested()) return Task<void>::FromCanceled();
  if (!element) return Task<void>::FromException(std::make_exception_ptr(Platform::Runtime::ArgumentNullException("element")));
  // A duration of 20 assigns `toValue` directly and ignores `fromValue`; 21 builds an animation.
  if (duration <= kImmediateOpacity) {
    element->Opacity(toValue);
    return Task<void>::CompletedTask();
  }
  auto animation = std::make_shared<DoubleAnimation>();
  Storyboard::SetTarget(*animation, element);
  Storyboard::SetTargetProperty(*animation, "Opacity");
  animation->Duration(Duration(std::chrono::milliseconds(duration)));
  animation->From(fromValue);
  animation->To(toValue);
  auto storyboard = std::make_shared<Storyboard>();
  storyboard->Children().push_back(animation);
  return BeginAsync(storyboard, token);
}

// A coroutine: `navigate` is taken by value so that it lives in the coroutine's frame across the
// delays, after the caller has returned. Only a false result is retried; an exception from
// `navigate` ends the loop.
Task<bool> FrameworkElementExtensions::Retry(std::function<bool()> navigate, int attempts) {
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (navigate()) co_return true;
    co_await Task<void>::Delay(kRetryDelay);
  }
  co_return false;
}

Task<bool> FrameworkElementExtensions::TryUntilNavigatedAsync(std::shared_ptr<Frame> frame,
                                                              Platform::Runtime::Type sourcePageType) {
  // The lambda owns a reference to the frame, which keeps it alive until the attempts end.
  return Retry([frame, sourcePageType] { return frame->Navigate(sourcePageType); }, kAttempts);
}

Task<bool> FrameworkElementExtensions::TryUntilNavigatedAsync(std::shared_ptr<Frame> frame,
                                                              Platform::Runtime::Type sourcePageType,
                                                              Platform::Runtime::Value parameter) {
  return Retry([frame, sourcePageType, parameter] { return frame->Navigate(sourcePageType, parameter); },
               kAttemptsWithParameter);
}

Task<bool> FrameworkElementExtensions::TryUntilNavigatedAsync(std::shared_ptr<Frame> frame,
                                                              Platform::Runtime::Type sourcePageType,
                                                              Platform::Runtime::Value parameter,
                                                              std::shared_ptr<NavigationTransitionInfo> infoOverride) {
  // Each attempt passes the same parameter and transition object again.
  return Retry([frame, sourcePageType, parameter, infoOverride] {
    return frame->Navigate(sourcePageType, parameter, infoOverride);
  }, kAttempts);
}

// Drops the task together with its result, so the caller does not learn whether the frame accepted
// the page.
void FrameworkElementExtensions::TryUntilNavigated(std::shared_ptr<Frame> frame, Platform::Runtime::Type sourcePageType) {
  TryUntilNavigatedAsync(std::move(frame), sourcePageType);
}

void FrameworkElementExtensions::TryUntilNavigated(std::shared_ptr<Frame> frame, Platform::Runtime::Type sourcePageType,
                                                   Platform::Runtime::Value parameter) {
  TryUntilNavigatedAsync(std::move(frame), sourcePageType, std::move(parameter));
}

void FrameworkElementExtensions::TryUntilNavigated(std::shared_ptr<Frame> frame, Platform::Runtime::Type sourcePageType,
                                                   Platform::Runtime::Value parameter,
                                                   std::shared_ptr<NavigationTransitionInfo> infoOverride) {
  TryUntilNavigatedAsync(std::move(frame), sourcePageType, std::move(parameter), std::move(infoOverride));
}

// The panel's children are copied, so a caller may change the panel while going through the
// result. A null element fails the cast and gets an empty list from GetChildrenByTreeHelper.
std::vector<FrameworkElementExtensions::ElementPtr> FrameworkElementExtensions::GetChildren(const ElementPtr& element) {
  if (auto panel = std::dynamic_pointer_cast<Panel>(element)) {
    std::vector<ElementPtr> children;
    auto& collection = panel->Children();
    for (std::size_t i = 0; i < collection.Size(); ++i) children.push_back(collection.GetAt(i));
    return children;
  }
  return GetChildrenByTreeHelper(element);
}

std::vector<FrameworkElementExtensions::ElementPtr> FrameworkElementExtensions::GetChildrenByTreeHelper(
    const ElementPtr& element) {
  std::vector<ElementPtr> children;
  if (!element) return children;
  const std::size_t count = VisualTreeHelper::GetChildrenCount(*element);
  // Null children are skipped, so a position in the result can differ from the child's visual
  // index.
  for (std::size_t i = 0; i < count; ++i)
    if (auto child = VisualTreeHelper::GetChild(*element, i)) children.push_back(std::move(child));
  return children;
}

// For an element with children B and C, where B holds D, the result is D, B, C; the element itself
// is not included.
std::vector<FrameworkElementExtensions::ElementPtr> FrameworkElementExtensions::GetChildrenRecursive(
    const ElementPtr& element) {
  std::vector<ElementPtr> all;
  for (const auto& child : GetChildren(element)) {
    auto below = GetChildrenRecursive(child);
    all.insert(all.end(), below.begin(), below.end());
    all.push_back(child);
  }
  return all;
}

// Null for a null element or one without a parent, which is what ends the loop in GetParentOfType.
FrameworkElementExtensions::ElementPtr FrameworkElementExtensions::GetParent(const ElementPtr& element) {
  return element ? VisualTreeHelper::GetParent(*element) : nullptr;
}

void FrameworkElementExtensions::RemoveFromParent(const ElementPtr& element) {
  if (element) VisualTreeHelper::DisconnectChildrenRecursive(*element);
}

}  // namespace Lumiva
