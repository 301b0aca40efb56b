#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/ui/core/Point.h"

namespace Platform::UI {

class UIElement;

enum class TreeOrder {
  // An element before its descendants.
  PreOrder,
  // An element's descendants before it, children in order.
  PostOrder,
};

// Walks and queries the visual tree.
class VisualTreeHelper {
 public:
  static std::size_t GetChildrenCount(const UIElement& element);
  // Fails with an argument-out-of-range error past the last child.
  static std::shared_ptr<UIElement> GetChild(const UIElement& element, std::size_t index);
  static std::shared_ptr<UIElement> GetParent(const UIElement& element);
  // Every element below `element` (not the element itself).
  static std::vector<std::shared_ptr<UIElement>> GetDescendants(const UIElement& element,
                                                                TreeOrder order = TreeOrder::PostOrder);

  // Every element of `subtree` at `point` (window coordinates), topmost first; an element's
  // descendants come before it. An element counts when it draws something there (a background,
  // a border) or holds an element that does. Collapsed elements never count; elements that are
  // not hit-test visible, and everything below them, count only with `includeAllElements`,
  // which also counts every element whose bounds hold the point, drawn or not. For a window's
  // content, what its popup layer holds there comes first, top layer first.
  static std::vector<std::shared_ptr<UIElement>> FindElementsInHostCoordinates(
      Point point, const std::shared_ptr<UIElement>& subtree, bool includeAllElements = false);
  // Takes every element below `element` out of its parent, deepest first: panels' children,
  // borders' children and content. `element` itself stays where it is.
  static void DisconnectChildrenRecursive(UIElement& element);

  // The first element FindElementsInHostCoordinates would list: where input at `point` goes.
  static std::shared_ptr<UIElement> HitTest(Point point, const std::shared_ptr<UIElement>& subtree);
};

}  // namespace Platform::UI
