#pragma once

#include <cstddef>

#include "platform/ui/lists/VirtualizingPanel.h"

namespace Platform::UI {

// The list view's items panel: the items one below the other, each as high as it asks and as
// wide as the panel. Items without a container count as high as the average realised one.
class ItemsStackPanel : public VirtualizingPanel {
 public:
  ItemsStackPanel();

 protected:
  Size MeasureItems(Size availableSize, View view, std::size_t count) override;
  Size ArrangeOverride(Size finalSize) override;

 private:
  // The height taken for items without a container; negative until one was measured.
  double itemHeight_ = -1;
  // Where the first realised row starts, and the height of all rows, as last measured.
  double top_ = 0;
  double extent_ = 0;
  std::size_t extentCount_ = 0;
};

}  // namespace Platform::UI
