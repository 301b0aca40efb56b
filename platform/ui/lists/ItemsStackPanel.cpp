#include "platform/ui/lists/ItemsStackPanel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

ItemsStackPanel::ItemsStackPanel() = default;

Size ItemsStackPanel::MeasureItems(Size availableSize, View view, std::size_t count) {
  const Size constraint{availableSize.Width, std::numeric_limits<double>::infinity()};
  double width = 0, realisedHeight = 0;
  // The average height decides the span, and the span's containers decide the average: a few
  // rounds settle it when the items differ.
  for (int round = 0; round < 3; ++round) {
    std::size_t first = 0, last = 1;
    if (itemHeight_ >= 0) Span(view.start - view.length, view.start + 2 * view.length, itemHeight_, count, first, last);
    Realize(first, last);
    width = realisedHeight = 0;
    std::size_t measured = 0;
    for (std::size_t i = first; i < last; ++i) {
      auto container = ContainerAt(i);
      if (!container) continue;
      container->Measure(constraint);
      width = std::max(width, container->DesiredSize().Width);
      realisedHeight += container->DesiredSize().Height;
      ++measured;
    }
    if (measured == 0) break;
    double average = realisedHeight / static_cast<double>(measured);
    bool settled = itemHeight_ >= 0 && std::abs(average - itemHeight_) < 0.5;
    itemHeight_ = average;
    if (settled) break;
  }
  double pitch = std::max(0.0, itemHeight_);
  double top = static_cast<double>(First()) * pitch;
  double extent = top + realisedHeight + static_cast<double>(count - Last()) * pitch;
  // A view at the end of the same items stays at the end: the rows above absorb what the
  // estimate got wrong, so the extent does not move under a view that was scrolled to it.
  bool atEnd = count == extentCount_ && Last() == count && First() > 0 &&
               view.start + view.length >= extent_ - 0.5 && extent_ >= realisedHeight;
  if (atEnd) {
    top = extent_ - realisedHeight;
    extent = extent_;
  }
  top_ = top;
  extent_ = extent;
  extentCount_ = count;
  return {width, extent};
}

Size ItemsStackPanel::ArrangeOverride(Size finalSize) {
  double top = top_;
  for (std::size_t i = First(); i < Last(); ++i) {
    auto container = ContainerAt(i);
    if (!container) continue;
    double height = container->DesiredSize().Height;
    container->Arrange(Rect(0, top, finalSize.Width, height));
    top += height;
  }
  MeasureAgainIfViewMoved();
  return finalSize;
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::ItemsStackPanel) { type.Base<Platform::UI::VirtualizingPanel>(); }
