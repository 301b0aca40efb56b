/*
 * Picks the column count by the first bound a width does not exceed, so the tests must stay in
 * ascending order: 700 gives 2, 701 gives 3.
 */
#include "start/ItemsSizeChangeManager.h"

#include <cmath>

namespace Lumiva::AppManager {

std::shared_ptr<ItemsSizeChangeManager> ItemsSizeChangeManager::Instance() {
  static const auto instance = std::make_shared<ItemsSizeChangeManager>();
  return instance;
}

std::int32_t ItemsSizeChangeManager::GetColumn(double width) const {
  // NaN fails every comparison and would otherwise fall through to 6.
  if (std::isnan(width) || width <= 500) return 1;
  if (width <= 700) return 2;
  if (width <= 992) return 3;
  if (width <= 1200) return 4;
  if (width <= 1920) return 5;
  return 6;
}

}  // namespace Lumiva::AppManager
