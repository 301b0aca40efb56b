#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/runtime/Type.h"
#include "platform/runtime/Value.h"
#include "platform/threading/CancellationToken.h"
#include "platform/threading/Dispatcher.h"
#include "platform/threading/Task.h"
#include "platform/ui/core/UIElement.h"
#include "platform/ui/core/VisualTreeHelper.h"

namespace Platform::UI {
class Frame;
class NavigationTransitionInfo;
class Storyboard;
}  // namespace Platform::UI

namespace Lumiva {

// Work on a dispatcher that can be awaited, storyboards and opacity fades that can be awaited,
// navigation retried until the frame accepts it, and walks of the visual tree.
//
// Every failure ends the returned task (faulted, or cancelled for a cancellation): a caller that
// awaits sees it, and one that drops the task reaches the unobserved-task handler. So no awaiting
// caller is left waiting for an error sent elsewhere.
class FrameworkElementExtensions {
 public:
  using DispatcherPtr = std::shared_ptr<Platform::Threading::Dispatcher>;
  using Priority = Platform::Threading::DispatcherPriority;
  using Token = Platform::Threading::CancellationToken;
  using ElementPtr = std::shared_ptr<Platform::UI::UIElement>;

  // A token already cancelled fails the task at once, before anything is queued. A token
  // cancelled before the dispatcher runs the work cancels the task instead of calling `act`.
  // Without `act` the result is T's default.
  template <class T>
  static Platform::Threading::Task<T> InvokeAsync(const DispatcherPtr& disp, Token token,
                                                   std::function<T(Token)> act, Priority priority = Priority::Normal) {
    if (token.IsCancellationRequested()) return Platform::Threading::TaskFactory::FromCanceled<T>();
    return disp->InvokeAsync(
        [token, act = std::move(act)]() -> T {
          token.ThrowIfCancellationRequested();
          if (act) return act(token);
          if constexpr (!std::is_void_v<T>) return T{};
        },
        priority);
  }
  static Platform::Threading::Task<void> InvokeAsync(const DispatcherPtr& disp, Token token,
                                                     std::function<void(Token)> act,
                                                     Priority priority = Priority::Normal);
  static Platform::Threading::Task<void> InvokeAsync(const DispatcherPtr& disp, std::function<void()> act,
                                                     Priority priority = Priority::Normal);

  // Completes when `sb` raises Completed. Cancelling `token` while the storyboard is active
  // stops it (its values stay where they are) and cancels the task; afterwards it changes
  // nothing. A failing Begin fails the task; a Stop from elsewhere cancels it.
  static Platform::Threading::Task<void> BeginAsync(std::shared_ptr<Platform::UI::Storyboard> sb, Token token = {});
  // 20 ms or less sets the opacity at once; longer animates it linearly from `fromValue`.
  static Platform::Threading::Task<void> SetOpacityAsync(ElementPtr element, double fromValue, double toValue,
                                                         Token token, int duration = 200);

  // Up to 50 attempts (500 for the form with a parameter and no transition), 100 ms on the
  // dispatcher's clock after each refusal, the last one included; false when all were refused.
  static Platform::Threading::Task<bool> TryUntilNavigatedAsync(std::shared_ptr<Platform::UI::Frame> frame,
                                                                Platform::Runtime::Type sourcePageType);
  static Platform::Threading::Task<bool> TryUntilNavigatedAsync(std::shared_ptr<Platform::UI::Frame> frame,
                                                                Platform::Runtime::Type sourcePageType,
                                                                Platform::Runtime::Value parameter);
  static Platform::Threading::Task<bool> TryUntilNavigatedAsync(
      std::shared_ptr<Platform::UI::Frame> frame, Platform::Runtime::Type sourcePageType,
      Platform::Runtime::Value parameter, std::shared_ptr<Platform::UI::NavigationTransitionInfo> infoOverride);
  static void TryUntilNavigated(std::shared_ptr<Platform::UI::Frame> frame, Platform::Runtime::Type sourcePageType);
  static void TryUntilNavigated(std::shared_ptr<Platform::UI::Frame> frame, Platform::Runtime::Type sourcePageType,
                                Platform::Runtime::Value parameter);
  static void TryUntilNavigated(std::shared_ptr<Platform::UI::Frame> frame, Platform::Runtime::Type sourcePageType,
                                Platform::Runtime::Value parameter,
                                std::shared_ptr<Platform::UI::NavigationTransitionInfo> infoOverride);

  // A panel's children; for any other element its visual children.
  static std::vector<ElementPtr> GetChildren(const ElementPtr& element);
  static std::vector<ElementPtr> GetChildrenByTreeHelper(const ElementPtr& element);
  // Every descendant, each child after its own descendants.
  static std::vector<ElementPtr> GetChildrenRecursive(const ElementPtr& element);
  template <class T>
  static std::vector<std::shared_ptr<T>> GetChildren(const ElementPtr& element) {
    return OfType<T>(GetChildren(element));
  }
  template <class T>
  static std::vector<std::shared_ptr<T>> GetChildrenRecursive(const ElementPtr& element) {
    return OfType<T>(GetChildrenRecursive(element));
  }
  static ElementPtr GetParent(const ElementPtr& element);
  // The nearest visual ancestor that is a T; null when there is none.
  template <class T>
  static std::shared_ptr<T> GetParentOfType(const ElementPtr& element) {
    for (auto parent = GetParent(element); parent; parent = GetParent(parent))
      if (auto typed = std::dynamic_pointer_cast<T>(parent)) return typed;
    return nullptr;
  }
  // Disconnects everything below `element`; the element stays where it is.
  static void RemoveFromParent(const ElementPtr& element);

 private:
  template <class T>
  static std::vector<std::shared_ptr<T>> OfType(const std::vector<ElementPtr>& items) {
    std::vector<std::shared_ptr<T>> typed;
    for (const auto& item : items)
      if (auto cast = std::dynamic_pointer_cast<T>(item)) typed.push_back(std::move(cast));
    return typed;
  }
  static Platform::Threading::Task<bool> Retry(std::function<bool()> navigate, int attempts);
};

}  // namespace Lumiva
