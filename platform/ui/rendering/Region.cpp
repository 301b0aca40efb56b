/*
 * Keeps a short list of whole-pixel rectangles covering everything added. Each new one is rounded
 * out, merged with those it joins cheaply, and stored or, when the list is full, folded into
 * another, so coverage may grow but never shrinks.
 */
#include "platform/ui/rendering/Region.h"

#include <algorithm>
#include <cmath>

namespace Platform::UI {

namespace {

double Area(const Rect& r) { return r.Width * r.Height; }

bool Holds(const Rect& outer, const Rect& inner) {
  return inner.Left() >= outer.Left() && inner.Top() >= outer.Top() && inner.Right() <= outer.Right() &&
         inner.Bottom() <= outer.Bottom();
}

// Width comes from the rounded edges: X 0.5 with width 1 spans 0 to 2, not 0 to 1.
Rect RoundedOut(const Rect& r) {
  double left = std::floor(r.Left()), top = std::floor(r.Top());
  return {left, top, std::ceil(r.Right()) - left, std::ceil(r.Bottom()) - top};
}

}  // namespace

void Region::Add(const Rect& rect) {
  if (rect.IsEmpty() || !std::isfinite(rect.Width) || !std::isfinite(rect.Height) || std::isnan(rect.X) ||
      std::isnan(rect.Y))
    return;
  Rect adding = RoundedOut(rect);
  // Merging can make a box that swallows or joins others: go on until nothing joins.
  for (bool merged = true; merged;) {
    merged = false;
    for (auto it = rects_.begin(); it != rects_.end(); ++it) {
      if (Holds(*it, adding)) return;
      Rect box = it->Union(adding);
      // Two 10x10 squares side by side join (200 <= 200); touching only at a corner they stay
      // apart (400 > 200).
      if (Holds(adding, *it) || Area(box) <= Area(*it) + Area(adding)) {
        adding = box;
        rects_.erase(it);
        merged = true;
        // The erase invalidated `it`, and the grown box must be tested against all the rest again.
        break;
      }
    }
  }
  if (rects_.size() == kMaxRects) {
    // Joined with whichever rectangle its box grows least.
    auto growth = [&](const Rect& r) { return Area(r.Union(adding)) - Area(r); };
    auto best = std::min_element(rects_.begin(), rects_.end(),
                                 [&](const Rect& a, const Rect& b) { return growth(a) < growth(b); });
    Rect box = best->Union(adding);
    rects_.erase(best);
    // One slot is now free, so this recurses only once.
    Add(box);
    return;
  }
  rects_.push_back(adding);
}

void Region::Add(const Region& region) {
  for (const auto& rect : region.rects_) Add(rect);
}

Rect Region::Bounds() const {
  if (rects_.empty()) return {};
  Rect box = rects_.front();
  for (const auto& rect : rects_) box = box.Union(rect);
  return box;
}

bool Region::Intersects(const Rect& rect) const {
  // Tested per rectangle, since `Bounds` would also count the gaps between them.
  return std::any_of(rects_.begin(), rects_.end(), [&](const Rect& r) { return r.Overlaps(rect); });
}

}  // namespace Platform::UI
