/*
 * Lays items out in equal cells, row by row, and realises containers only for the rows near the
 * view. Measuring takes the cell size from item 0 and the column count from the available width,
 * and keeps them in cell_ and columns_. Arranging places each container from those two fields and
 * its index alone, so it needs a measure before it.
 */
#include "platform/ui/lists/ItemsWrapGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

ItemsWrapGrid::ItemsWrapGrid() = default;

Size ItemsWrapGrid::MeasureItems(Size availableSize, View view, std::size_t count) {
  constexpr double kUnbounded = std::numeric_limits<double>::infinity();
  for (int round = 0; round < 3; ++round) {
    std::size_t first = 0, last = 1;
    if (cellKnown_) {
      columns_ = 1;
      if (cell_.Width > 0 && std::isfinite(availableSize.Width))
        columns_ = std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(availableSize.Width / cell_.Width)));
      else if (cell_.Width > 0)
        columns_ = count;
      // Rounding up gives a partly filled last row its own row: 10 items in 3 columns make (10 +
      // 2) / 3 = 4 rows. Span works in rows, so last is cut to count: rows 2 to 4 are items 6 to
      // 10, not 12.
      std::size_t rows = (count + columns_ - 1) / columns_, firstRow = 0, lastRow = 0;
      Span(view.start - view.length, view.start + 2 * view.length, cell_.Height, rows, firstRow, lastRow);
      first = firstRow * columns_;
      last = std::min(count, lastRow * columns_);
    }
    Realize(first, last);
    // The first item sets the cell whenever it is realised.
    if (auto sample = ContainerAt(0)) {
      sample->Measure({kUnbounded, kUnbounded});
      Size cell = sample->DesiredSize();
      bool changed = !cellKnown_ || cell.Width != cell_.Width || cell.Height != cell_.Height;
      cell_ = cell;
      cellKnown_ = true;
      // A new cell size alters the columns and rows, so the range is worked out again.
      if (changed) continue;
    }
    break;
  }
  for (std::size_t i = First(); i < Last(); ++i)
    if (auto container = ContainerAt(i)) container->Measure(cell_);
  std::size_t rows = (count + columns_ - 1) / columns_;
  return {static_cast<double>(std::min(count, columns_)) * cell_.Width, static_cast<double>(rows) * cell_.Height};
}

Size ItemsWrapGrid::ArrangeOverride(Size finalSize) {
  for (std::size_t i = First(); i < Last(); ++i) {
    auto container = ContainerAt(i);
    if (!container) continue;
    double column = static_cast<double>(i % columns_), row = static_cast<double>(i / columns_);
    container->Arrange(Rect(column * cell_.Width, row * cell_.Height, cell_.Width, cell_.Height));
  }
  MeasureAgainIfViewMoved();
  return finalSize;
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::ItemsWrapGrid) { type.Base<Platform::UI::VirtualizingPanel>(); }
