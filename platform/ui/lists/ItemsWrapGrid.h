#pragma once

#include <cstddef>

#include "platform/ui/lists/VirtualizingPanel.h"

namespace Platform::UI {

// The grid view's items panel: cells of one size, left to right in rows as many as fit across the
// panel (at least one), rows top to bottom. The cell is the size the first item asks for.
class ItemsWrapGrid : public VirtualizingPanel {
 public:
  ItemsWrapGrid();

  // Cells across; 1 until measured.
  std::size_t Columns() const noexcept { return columns_; }

 protected:
  Size MeasureItems(Size availableSize, View view, std::size_t count) override;
  Size ArrangeOverride(Size finalSize) override;

 private:
  Size cell_;
  bool cellKnown_ = false;
  std::size_t columns_ = 1;
};

}  // namespace Platform::UI
