/*
 * Answers questions about the visual tree and takes subtrees apart. Descendants are gathered by
 * plain recursion, whereas both point queries share one hit walk that carries a matrix down the
 * tree and reports hits through a callback. The callback decides how far the walk goes: collecting
 * all hits lets it run on, and finding the topmost one stops it at the first.
 */
#include "platform/ui/core/VisualTreeHelper.h"

#include <functional>

#include "platform/runtime/Exceptions.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/core/ContentControl.h"
#include "platform/ui/core/ContentPresenter.h"
#include "platform/ui/layout/Panel.h"
#include "platform/ui/popups/PopupRoot.h"
#include "platform/ui/shapes/RectangleGeometry.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/core/UIElement.h"
#include "platform/ui/window/Window.h"

namespace Platform::UI {

namespace {

// The element must already be owned by a shared_ptr, otherwise shared_from_this throws.
std::shared_ptr<UIElement> Share(UIElement& element) {
  return std::static_pointer_cast<UIElement>(element.shared_from_this());
}

// For a root holding a and b, where a holds c, PreOrder gives a, c, b and PostOrder gives c, a, b.
// The starting element is not added.
void Collect(const UIElement& element, TreeOrder order, std::vector<std::shared_ptr<UIElement>>& out) {
  for (std::size_t i = 0; i < element.VisualChildrenCount(); ++i) {
    const auto& child = element.VisualChild(i);
    if (order == TreeOrder::PreOrder) out.push_back(child);
    Collect(*child, order, out);
    if (order == TreeOrder::PostOrder) out.push_back(child);
  }
}

// Visits hit elements topmost first, each after the elements above it that it holds; the visitor
// returns false to stop. Returns whether the element or something below it was hit, and whether
// the walk stopped.
struct HitWalk {
  Point point;
  bool includeAll;
  // Held by reference, so the function must outlive the walk.
  const std::function<bool(UIElement&)>& visit;
  bool stopped = false;

  bool Walk(UIElement& element, const Matrix& parentToRoot) {
    if (element.Visibility() == Visibility::Collapsed) return false;
    if (!includeAll && !element.IsHitTestVisible()) return false;
    // The element's own transform applies first, then its parent's. With offsets of 10 in the
    // parent and 5 in the element, local x = 0 lands at root x = 15.
    Matrix toRoot = element.TransformToParent() * parentToRoot;
    bool below = false;
    bool inside = false;
    // Empty when the matrix cannot be inverted. The element itself then cannot be hit and any clip
    // rejects it, but children that are not clipped are still walked.
    auto fromRoot = toRoot.Inverse();
    Point local;
    if (fromRoot) {
      local = fromRoot->Transform(point);
      Size size = element.RenderSize();
      // The bounds start at the element's own origin: a 100 by 50 element offset by (10, 20) sees
      // root point (15, 30) as (5, 10), which is inside.
      inside = Rect(0, 0, size.Width, size.Height).Contains(local);
    }
    // Nothing of the element or below it is drawn outside its clip, so nothing there is hit.
    if (auto clip = element.Clip(); clip && (!fromRoot || !clip->Rect().Contains(local))) return false;
    // Walked in reverse because the last child in z-order is drawn on top.
    auto children = element.ChildrenInZOrder();
    // Children may reach beyond their parent's bounds, so a miss on the parent rules them out only
    // when it clips them.
    if (inside || !element.ClipsChildren())
      for (auto child = children.rbegin(); child != children.rend() && !stopped; ++child)
        below |= Walk(**child, toRoot);
    // The visitor ended the walk at a descendant, so this element must not be reported after it.
    if (stopped) return true;
    // Being within the bounds is enough with `includeAll`; otherwise the element's own HitTest
    // decides.
    bool self = inside && (includeAll || element.HitTest(local));
    if (!self && !below) return false;
    if (!visit(element)) stopped = true;
    return true;
  }
};

// Stops at the parent because Walk applies the starting element's own transform. Without a parent,
// the default matrix is the starting point.
Matrix ParentToRoot(const UIElement& element) {
  auto parent = element.VisualParent();
  return parent ? parent->TransformToRoot() : Matrix();
}

}  // namespace

std::size_t VisualTreeHelper::GetChildrenCount(const UIElement& element) { return element.VisualChildrenCount(); }

std::shared_ptr<UIElement> VisualTreeHelper::GetChild(const UIElement& element, std::size_t index) {
  return element.VisualChild(index);
}

std::shared_ptr<UIElement> VisualTreeHelper::GetParent(const UIElement& element) { return element.VisualParent(); }

std::vector<std::shared_ptr<UIElement>> VisualTreeHelper::GetDescendants(const UIElement& element, TreeOrder order) {
  std::vector<std::shared_ptr<UIElement>> descendants;
  Collect(element, order, descendants);
  return descendants;
}

std::vector<std::shared_ptr<UIElement>> VisualTreeHelper::FindElementsInHostCoordinates(
    Point point, const std::shared_ptr<UIElement>& subtree, bool includeAllElements) {
  if (!subtree) throw Runtime::ArgumentNullException("subtree");
  std::vector<std::shared_ptr<UIElement>> found;
  std::function<bool(UIElement&)> visit = [&](UIElement& element) {
    found.push_back(Share(element));
    return true;
  };
  // Open popups, flyouts and dialogs lie above a window's content.
  if (auto* window = subtree->OwnerWindow(); window && window->Content() == subtree) {
    // Results keep the order of Layers(), and all of them precede the hits in the content.
    for (const auto& layer : window->Popups().Layers())
      HitWalk{point, includeAllElements, visit}.Walk(*layer.element, ParentToRoot(*layer.element));
  }
  HitWalk{point, includeAllElements, visit}.Walk(*subtree, ParentToRoot(*subtree));
  return found;
}

std::shared_ptr<UIElement> VisualTreeHelper::HitTest(Point point, const std::shared_ptr<UIElement>& subtree) {
  if (!subtree) throw Runtime::ArgumentNullException("subtree");
  std::shared_ptr<UIElement> topmost;
  std::function<bool(UIElement&)> visit = [&](UIElement& element) {
    topmost = Share(element);
    // Returning false stops the walk at the first hit, so `topmost` is set at most once and stays
    // null on a miss.
    return false;
  };
  HitWalk{.point = point, .includeAll = false, .visit = visit}.Walk(*subtree, ParentToRoot(*subtree));
  return topmost;
}

// Recursion empties each child but leaves it attached here, so the count holds steady during the
// loop; only then are this element's own children released. The first matching type decides how,
// and derived types match too.
void VisualTreeHelper::DisconnectChildrenRecursive(UIElement& element) {
  for (std::size_t i = 0; i < element.VisualChildrenCount(); ++i) DisconnectChildrenRecursive(*element.VisualChild(i));
  if (auto* panel = dynamic_cast<Panel*>(&element)) panel->Children().Clear();
  else if (auto* border = dynamic_cast<Border*>(&element)) border->Child(nullptr);
  else if (auto* user = dynamic_cast<UserControl*>(&element)) user->Content(nullptr);
  else if (auto* control = dynamic_cast<ContentControl*>(&element)) control->Content(Runtime::Value());
  else if (auto* presenter = dynamic_cast<ContentPresenter*>(&element)) presenter->Content(Runtime::Value());
}

}  // namespace Platform::UI
