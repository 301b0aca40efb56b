#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/core/Matrix.h"
#include "platform/ui/core/Rect.h"
#include "platform/ui/rendering/Region.h"

namespace Platform::UI {

class UIElement;
class Window;

// The part of a window whose drawing changed since the host last took it. Elements report
// changes as they happen; their areas are worked out after layout, from where each element and
// those below it draw: their boxes through every render transform, cut by the clips above them,
// nothing for what is collapsed or fully transparent. Each element keeps the area it was last
// worked out to cover, so a change damages where it was drawn and where it will be.
class DamageTracker {
 public:
  explicit DamageTracker(const Window& window) : window_(window) {}

  // The element's drawing, or that of something below it, changed.
  void Invalidate(UIElement& element);
  // The element leaves the window: where it was drawn is damaged.
  void Forget(const UIElement& element);
  // Window coordinates; only what lies inside the window counts.
  void Add(const Rect& area);
  // The whole window, at its present size.
  void AddAll();
  // Works out the areas of the elements reported since; layout must be up to date.
  void Settle();

  bool IsEmpty() const noexcept { return region_.IsEmpty(); }
  Region Take() { return std::exchange(region_, {}); }

 private:
  // What `element` and those below it cover, given its transform to the window, the clip above
  // it, and whether its ancestors let it show; stores the areas on the way.
  Rect Cover(UIElement& element, const Matrix& toWindow, Rect clip, bool shown);
  static void ForgetBelow(UIElement& element);
  // Elements that blur what lies below them redraw wherever the damage meets what they read.
  void SpreadToBlurs();

  const Window& window_;
  Region region_;
  std::vector<std::shared_ptr<UIElement>> pending_;
  std::vector<std::weak_ptr<UIElement>> blurs_;
};

}  // namespace Platform::UI
