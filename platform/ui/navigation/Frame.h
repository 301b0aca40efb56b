#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Type.h"
#include "platform/ui/core/ContentControl.h"
#include "platform/ui/navigation/NavigationEventArgs.h"

namespace Platform::UI {

class NavigationTransitionInfo;
class Page;

// Shows pages and keeps the way back and forward. Each navigation creates a new page of the
// registered type (through its reflection factory). In order: the current page's
// OnNavigatingFrom, Navigating (either may cancel), the new page is created (a failure raises
// NavigationFailed and changes nothing), the stacks move, the old page's OnNavigatedFrom, the
// new page becomes the content, Navigated, the new page's OnNavigatedTo.
class Frame : public ContentControl {
 public:
  Frame();
  ~Frame() override;

  // False when cancelled, or when the page could not be created and a NavigationFailed handler
  // handled that; unhandled, the failure propagates. A type that is not registered fails with an
  // argument-null error.
  bool Navigate(const Runtime::Type& sourcePageType, Runtime::Value parameter = {});
  // The transition is not shown: the page appears at once.
  bool Navigate(const Runtime::Type& sourcePageType, Runtime::Value parameter,
                const std::shared_ptr<NavigationTransitionInfo>& transition);
  template <class P>
  bool Navigate(Runtime::Value parameter = {}) {
    return Navigate(Runtime::Type::Of<P>(), std::move(parameter));
  }

  bool CanGoBack() const noexcept { return !backStack_.empty(); }
  bool CanGoForward() const noexcept { return !forwardStack_.empty(); }
  // Back to the last back-stack entry, with its parameter; nothing when there is none.
  void GoBack();
  void GoForward();
  // The way back, oldest first; callers may remove entries.
  std::vector<PageStackEntry>& BackStack() noexcept { return backStack_; }
  std::vector<PageStackEntry>& ForwardStack() noexcept { return forwardStack_; }
  std::size_t BackStackDepth() const noexcept { return backStack_.size(); }
  Runtime::Type CurrentSourcePageType() const noexcept { return current_.SourcePageType; }
  Runtime::Type SourcePageType() const noexcept { return current_.SourcePageType; }

  Runtime::Event<const std::shared_ptr<Runtime::Object>&, NavigatingCancelEventArgs&> Navigating;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const NavigationEventArgs&> Navigated;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, NavigationFailedEventArgs&> NavigationFailed;

 private:
  bool NavigateTo(const PageStackEntry& target, NavigationMode mode);
  std::shared_ptr<Page> CreatePage(const Runtime::Type& type) const;

  PageStackEntry current_;
  std::vector<PageStackEntry> backStack_;
  std::vector<PageStackEntry> forwardStack_;
};

}  // namespace Platform::UI
