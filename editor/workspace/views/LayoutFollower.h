#pragma once

#include <functional>
#include <memory>

#include "platform/runtime/Event.h"
#include "platform/ui/core/Point.h"

namespace Platform::UI {
class FrameworkElement;
}

namespace LumivaPro::Views {

// Runs a sprite view's layout work while the view is loaded under the swap chain's host: the
// handler is attached to the view's layout passes at each load and detached at each unload, so a
// re-attached view follows them once, and the host is looked up at each load. The view owns its
// follower, so the follower's hold on it never outlives it.
class LayoutFollower {
 public:
  LayoutFollower() = default;
  LayoutFollower(const LayoutFollower&) = delete;
  LayoutFollower& operator=(const LayoutFollower&) = delete;

  // `onLayout` runs at each load and after each layout pass while `view` is loaded, and only when
  // a host was found.
  void Follow(Platform::UI::FrameworkElement& view, std::function<void()> onLayout);

  // The grid that hosts the swap chain; none while the view is not loaded under one.
  const std::shared_ptr<Platform::UI::FrameworkElement>& Host() const { return host_; }
  // `point` in the view's coordinates, in the host's; unchanged without a host.
  Platform::UI::Point OnHost(Platform::UI::Point point) const;

 private:
  void Attach();
  void Detach();

  Platform::UI::FrameworkElement* view_ = nullptr;
  std::function<void()> onLayout_;
  std::shared_ptr<Platform::UI::FrameworkElement> host_;
  Platform::Runtime::EventToken layoutToken_;
  bool attached_ = false;
};

}  // namespace LumivaPro::Views
