#pragma once

#include <cstddef>
#include <vector>

#include "platform/ui/core/Rect.h"

namespace Platform::UI {

// An area made of rectangles on whole view pixels, kept few: a rectangle inside another adds
// nothing, and two whose common bounding box is no larger than their two areas together become
// that box. The rectangles may overlap; what they cover is the area.
class Region {
 public:
  // Rounded outwards to whole pixels; an empty rectangle adds nothing.
  void Add(const Rect& rect);
  void Add(const Region& region);
  void Clear() noexcept { rects_.clear(); }

  bool IsEmpty() const noexcept { return rects_.empty(); }
  const std::vector<Rect>& Rects() const noexcept { return rects_; }
  // The smallest rectangle holding the whole area; empty for an empty region.
  Rect Bounds() const;
  // Whether `rect` shares some area with the region.
  bool Intersects(const Rect& rect) const;

  friend bool operator==(const Region&, const Region&) = default;

 private:
  // More than this many rectangles cost a renderer more than the pixels they spare.
  static constexpr std::size_t kMaxRects = 16;

  std::vector<Rect> rects_;
};

}  // namespace Platform::UI
