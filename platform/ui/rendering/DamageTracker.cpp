#include "platform/ui/rendering/DamageTracker.h"

#include <algorithm>

#include "platform/ui/rendering/ElementPainter.h"
#include "platform/ui/shapes/RectangleGeometry.h"
#include "platform/ui/core/UIElement.h"
#include "platform/ui/window/Window.h"

namespace Platform::UI {

namespace {

// The renderer skips both.
bool DrawsNothing(const UIElement& element) {
  return element.Visibility() == Visibility::Collapsed || element.Opacity() <= 0;
}

// The clip `element` sets for itself and what is below it, and the one its children get.
Rect OwnClip(const UIElement& element, const Matrix& toWindow, Rect clip) {
  if (auto geometry = element.Clip()) clip = clip.Intersection(toWindow.TransformBounds(geometry->Rect()));
  return clip;
}

Rect ChildClip(const UIElement& element, const Matrix& toWindow, const Rect& clip) {
  if (!element.ClipsChildren()) return clip;
  return clip.Intersection(toWindow.TransformBounds(Rect(Point(), element.RenderSize())));
}

}  // namespace

void DamageTracker::Invalidate(UIElement& element) {
  if (element.drawingPending_) return;
  element.drawingPending_ = true;
  pending_.push_back(std::static_pointer_cast<UIElement>(element.shared_from_this()));
}

void DamageTracker::Forget(const UIElement& element) { region_.Add(element.drawnArea_); }

void DamageTracker::Add(const Rect& area) { region_.Add(area.Intersection(window_.Bounds())); }

void DamageTracker::AddAll() {
  region_.Clear();
  region_.Add(window_.Bounds());
}

void DamageTracker::Settle() {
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
    for (auto it = ancestors.rbegin(); it != ancestors.rend() && shown; ++it) {
      toWindow = (*it)->TransformToParent() * toWindow;
      shown = !DrawsNothing(**it);
      clip = ChildClip(**it, toWindow, OwnClip(**it, toWindow, clip));
    }
    Rect before = element->drawnArea_;
    Rect after = Cover(*element, element->TransformToParent() * toWindow, clip, shown);
    region_.Add(before);
    region_.Add(after);
    // An ancestor's area holds all below it, so that its own change later damages them too.
    for (UIElement* above : ancestors) above->drawnArea_ = above->drawnArea_.Union(after);
  }
  SpreadToBlurs();
}

void DamageTracker::SpreadToBlurs() {
  std::erase_if(blurs_, [&](const std::weak_ptr<UIElement>& blur) {
    auto element = blur.lock();
    return !element || element->window_ != &window_ || ElementPainter::BackdropReach(*element) < 0;
  });
  if (blurs_.empty() || region_.IsEmpty()) return;
  // A blur's own damage may in turn meet what another blur reads.
  std::vector<char> done(blurs_.size(), 0);
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t i = 0; i < blurs_.size(); ++i) {
      auto element = blurs_[i].lock();
      const Rect& area = element->drawnArea_;
      if (done[i] || area.IsEmpty() || !region_.Intersects(area.Inflated(ElementPainter::BackdropReach(*element))))
        continue;
      region_.Add(area);
      done[i] = grew = true;
    }
  }
}

Rect DamageTracker::Cover(UIElement& element, const Matrix& toWindow, Rect clip, bool shown) {
  if (!shown || DrawsNothing(element)) {
    ForgetBelow(element);
    return {};
  }
  clip = OwnClip(element, toWindow, clip);
  // As far as the renderer may paint the element: antialiasing, strokes and glyphs reach out.
  Rect own = toWindow.TransformBounds(element.DrawingBounds()).Inflated(ElementPainter::Overhang(element));
  Rect area = own.Intersection(clip);
  Rect childClip = ChildClip(element, toWindow, clip);
  for (const auto& child : element.children_)
    area = area.Union(Cover(*child, child->TransformToParent() * toWindow, childClip, !childClip.IsEmpty()));
  element.drawnArea_ = area;
  if (ElementPainter::BackdropReach(element) >= 0 &&
      std::none_of(blurs_.begin(), blurs_.end(), [&](const auto& blur) { return blur.lock().get() == &element; }))
    blurs_.push_back(std::static_pointer_cast<UIElement>(element.shared_from_this()));
  return area;
}

// Areas nest, so below an element that covers nothing nothing covers anything.
void DamageTracker::ForgetBelow(UIElement& element) {
  if (element.drawnArea_.IsEmpty()) return;
  element.drawnArea_ = {};
  for (const auto& child : element.children_) ForgetBelow(*child);
}

}  // namespace Platform::UI
