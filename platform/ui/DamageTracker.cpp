/*
 * Works out which part of a window must be redrawn. Invalidate queues elements, and Settle later
 * compares the area each one covered with the area it covers now and adds both to the region. Each
 * element's drawnArea_ holds what it and its descendants cover, in window coordinates after
 * clipping, and carries over from one Settle to the next. Forget relies on it to damage a whole
 * subtree with a single rectangle.
 */
#include "platform/ui/DamageTracker.h"

#include <algorithm>

#include "platform/ui/RectangleGeometry.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/Window.h"

namespace Platform::UI {

namespace {

Rect Intersection(const Rect& a, const Rect& b) {
  double left = std::max(a.Left(), b.Left()), top = std::max(a.Top(), b.Top());
  double right = std::min(a.Right(), b.Right()), bottom = std::min(a.Bottom(), b.Bottom());
  // Rectangles that only touch share nothing: spans 0 to 10 and 10 to 20 give left = right = 10,
  // hence an empty result.
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

Rect Union(const Rect& a, const Rect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  double left = std::min(a.Left(), b.Left()), top = std::min(a.Top(), b.Top());
  return {left, top, std::max(a.Right(), b.Right()) - left, std::max(a.Bottom(), b.Bottom()) - top};
}

// The renderer skips both.
bool DrawsNothing(const UIElement& element) {
  return element.Visibility() == Visibility::Collapsed || element.Opacity() <= 0;
}

// The clip `element` sets for itself and what is below it, and the one its children get.
Rect OwnClip(const UIElement& element, const Matrix& toWindow, Rect clip) {
  if (auto geometry = element.Clip()) clip = Intersection(clip, toWindow.TransformBounds(geometry->Rect()));
  return clip;
}

Rect ChildClip(const UIElement& element, const Matrix& toWindow, const Rect& clip) {
  if (!element.ClipsChildren()) return clip;
  return Intersection(clip, toWindow.TransformBounds(Rect(Point(), element.RenderSize())));
}

}  // namespace

void DamageTracker::Invalidate(UIElement& element) {
  // The flag keeps an element in the list once, however often it changes before Settle, and the
  // shared pointer keeps it alive until then.
  if (element.drawingPending_) return;
  element.drawingPending_ = true;
  pending_.push_back(std::static_pointer_cast<UIElement>(element.shared_from_this()));
}

void DamageTracker::Forget(const UIElement& element) { region_.Add(element.drawnArea_); }

void DamageTracker::Add(const Rect& area) { region_.Add(Intersection(area, window_.Bounds())); }

void DamageTracker::AddAll() {
  region_.Clear();
  region_.Add(window_.Bounds());
}

void DamageTracker::Settle() {
  if (pending_.empty()) return;
  // The list is taken out first, so an Invalidate made during the loop queues for the next Settle.
  auto pending = std::exchange(pending_, {});
  std::vector<UIElement*> ancestors;
  for (const auto& element : pending) {
    element->drawingPending_ = false;
    // It left the window since; its area was damaged then.
    if (element->window_ != &window_) continue;
    ancestors.clear();
    for (UIElement* above = element->parent_; above; above = above->parent_) ancestors.push_back(above);
    Matrix toWindow;
    Rect clip = window_.Bounds();
    bool shown = true;
    // Runs from the root down, since each clip needs the full transform to the window. A hidden
    // ancestor ends it early, and the element then covers nothing.
    for (auto it = ancestors.rbegin(); it != ancestors.rend() && shown; ++it) {
      toWindow = (*it)->TransformToParent() * toWindow;
      shown = !DrawsNothing(**it);
      clip = ChildClip(**it, toWindow, OwnClip(**it, toWindow, clip));
    }
    // Read before Cover overwrites it. An element 10 wide that moves from x = 0 to x = 20 damages
    // both places, and a parent that covered 0 to 10 now covers 0 to 30.
    Rect before = element->drawnArea_;
    Rect after = Cover(*element, element->TransformToParent() * toWindow, clip, shown);
    region_.Add(before);
    region_.Add(after);
    // An ancestor's area holds all below it, so that its own change later damages them too.
    for (UIElement* above : ancestors) above->drawnArea_ = Union(above->drawnArea_, after);
  }
}

Rect DamageTracker::Cover(UIElement& element, const Matrix& toWindow, Rect clip, bool shown) {
  if (!shown || DrawsNothing(element)) {
    ForgetBelow(element);
    return {};
  }
  clip = OwnClip(element, toWindow, clip);
  Rect area = Intersection(toWindow.TransformBounds(element.DrawingBounds()), clip);
  Rect childClip = ChildClip(element, toWindow, clip);
  // Children outside an empty clip are passed as not shown, which resets their stored areas too.
  for (const auto& child : element.children_)
    area = Union(area, Cover(*child, child->TransformToParent() * toWindow, childClip, !childClip.IsEmpty()));
  element.drawnArea_ = area;
  return area;
}

// Areas nest, so below an element that covers nothing nothing covers anything.
void DamageTracker::ForgetBelow(UIElement& element) {
  if (element.drawnArea_.IsEmpty()) return;
  element.drawnArea_ = {};
  for (const auto& child : element.children_) ForgetBelow(*child);
}

}  // namespace Platform::UI
