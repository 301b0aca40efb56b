#pragma once

#include <cstdint>
#include <memory>

namespace Lumiva::AppManager {

// Turns a grid's width into its number of tile columns, so that the start screen's tiles and
// the chooser's grid reflow when the window is resized.
class ItemsSizeChangeManager {
 public:
  static std::shared_ptr<ItemsSizeChangeManager> Instance();

  // 1 to 6 columns for a width in view pixels, each bound inclusive: up to 500 one, 700 two,
  // 992 three, 1,200 four, 1,920 five, above six. A width that is not a number gives 1.
  std::int32_t GetColumn(double width) const;
};

}  // namespace Lumiva::AppManager
