/*
 * Pins down how a grid width is turned into a column count, and what tile size follows from it.
 */
#include <gtest/gtest.h>

#include <limits>

#include "start/ItemsSizeChangeManager.h"

using Lumiva::AppManager::ItemsSizeChangeManager;

TEST(ItemsSizeChangeManagerTest, ColumnsFollowTheWidthWithInclusiveUpperBounds) {
  // Each limit belongs to the lower count: 500 gives 1 column, 500.5 gives 2. Negative widths and
  // NaN fall back to 1.
  const struct {
    double width;
    int columns;
  } cases[] = {{0, 1},     {500, 1},    {500.5, 2}, {700, 2},   {700.01, 3}, {992, 3},
               {1200, 4},  {1200.5, 5}, {1920, 5},  {1921, 6},  {1e9, 6},    {-3, 1},
               {std::numeric_limits<double>::quiet_NaN(), 1},   {std::numeric_limits<double>::infinity(), 6}};
  auto sizes = ItemsSizeChangeManager::Instance();
  ASSERT_EQ(sizes, ItemsSizeChangeManager::Instance());
  for (const auto& c : cases) EXPECT_EQ(sizes->GetColumn(c.width), c.columns) << c.width;
}

TEST(ItemsSizeChangeManagerTest, AThousandWideGridHoldsFourTilesOf240) {
  const double width = 1000;
  const int columns = ItemsSizeChangeManager::Instance()->GetColumn(width);
  EXPECT_EQ(columns, 4);
  // (1000 - 8 - 32) / 4 = 240.
  EXPECT_DOUBLE_EQ((width - 8 - 8.0 * columns) / columns, 240.0);
}
