/*
 * Ties a callback to a view's layout passes while the view is loaded: Follow hooks load and
 * unload, Attach finds the host and subscribes, Detach undoes both.
 */
#include "editor/workspace/views/LayoutFollower.h"

#include "editor/workspace/views/SwapChainHost.h"
#include "platform/ui/core/FrameworkElement.h"

namespace LumivaPro::Views {

void LayoutFollower::Follow(Platform::UI::FrameworkElement& view, std::function<void()> onLayout) {
  view_ = &view;
  onLayout_ = std::move(onLayout);
  view.Loaded.add([this](const auto&, const auto&) { Attach(); });
  view.Unloaded.add([this](const auto&, const auto&) { Detach(); });
}

void LayoutFollower::Attach() {
  // A second load without an unload between would add another layout handler, and its token would
  // overwrite the one needed to remove the first.
  if (attached_) return;
  attached_ = true;
  host_ = SwapChainHost::Find(*view_);
  layoutToken_ = view_->LayoutUpdated.add([this](const auto&, const auto&) {
    if (host_) onLayout_();
  });
  // The pass that loaded the view is over before it could follow it.
  if (host_) onLayout_();
}

void LayoutFollower::Detach() {
  if (!attached_) return;
  attached_ = false;
  view_->LayoutUpdated.remove(layoutToken_);
  host_.reset();
}

Platform::UI::Point LayoutFollower::OnHost(Platform::UI::Point point) const {
  if (!host_) return point;
  return host_->PointFromRoot(view_->TransformToRoot().Transform(point));
}

}  // namespace LumivaPro::Views
