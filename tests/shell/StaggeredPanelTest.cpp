/*
 * Checks where a staggered panel puts its children: how many columns fit, how wide they are, where
 * the block is aligned and which column takes the next child. The tests set the panel's
 * properties, add borders of fixed height, run measure and, where positions matter, arrange, then
 * compare offsets and sizes. Measure and arrange each choose columns themselves, so some
 * expectations depend on both passes.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "platform/ui/layout/Border.h"
#include "shell/controls/StaggeredPanelV2.h"

using LumivaPro::CustomControl::StaggeredPanelV2;
using namespace Platform::UI;

namespace {

// Lays a panel out in a slot of `width` x 1000 and reads where its children went.
class StaggeredPanelTest : public ::testing::Test {
 protected:
  // Only the height is fixed, so a child's width shows the column width it was given.
  void AddChildren(std::initializer_list<double> heights) {
    for (double height : heights) {
      auto child = std::make_shared<Border>();
      child->Height(height);
      panel->Children().Append(child);
    }
  }

  // Measure must come before Arrange. An infinite width cannot be arranged, so the desired width
  // found by measure replaces it.
  void Layout(double width) {
    panel->Measure({width, 1000});
    panel->Arrange(Rect(0, 0, std::isinf(width) ? panel->DesiredSize().Width : width, 1000));
  }

  // Meaningful only after Layout, as both values come from the arrange pass.
  Rect ChildRect(std::size_t index) const {
    const auto& child = panel->Children().GetAt(index);
    return Rect(child->VisualOffset(), child->RenderSize());
  }

  std::shared_ptr<StaggeredPanelV2> panel = std::make_shared<StaggeredPanelV2>();
};

TEST_F(StaggeredPanelTest, ColumnsByWidthSpacingAndAlignment) {
  struct Case {
    const char* name;
    double width;
    double columnSpacing;
    HorizontalAlignment alignment;
    Thickness padding;
    std::vector<Rect> expected;  // four children of height 10
  };
  // The desired column width stays at its default, 250. With spacing 10, three columns take 3 x
  // 250 + 2 x 10 = 770 and a fourth would need 1030, so the fourth child goes below the first at Y
  // 10. Right alignment has 800 - 750 = 50 to spare and starts at 200 + 50 = 250; center splits
  // the 50 and starts at 225.
  const Case cases[] = {
      {"four of 250", 1000, 0, HorizontalAlignment::Left, {},
       {{0, 0, 250, 10}, {250, 0, 250, 10}, {500, 0, 250, 10}, {750, 0, 250, 10}}},
      {"spacing leaves three", 1000, 10, HorizontalAlignment::Left, {},
       {{0, 0, 250, 10}, {260, 0, 250, 10}, {520, 0, 250, 10}, {0, 10, 250, 10}}},
      {"narrower than a column", 100, 0, HorizontalAlignment::Left, {},
       {{0, 0, 100, 10}, {0, 10, 100, 10}, {0, 20, 100, 10}, {0, 30, 100, 10}}},
      // Measured as two columns of 300 inside the padding; arrange keeps two.
      {"stretch with padding", 1000, 0, HorizontalAlignment::Stretch, Thickness(200, 0, 200, 0),
       {{200, 0, 300, 10}, {500, 0, 300, 10}, {200, 10, 300, 10}, {500, 10, 300, 10}}},
      // The block stays inside the padding: 800 wide inside, three columns of 250 flush right.
      {"right with padding", 1000, 0, HorizontalAlignment::Right, Thickness(200, 0, 0, 0),
       {{250, 0, 250, 10}, {500, 0, 250, 10}, {750, 0, 250, 10}, {250, 10, 250, 10}}},
      {"center with padding", 1000, 0, HorizontalAlignment::Center, Thickness(200, 0, 0, 0),
       {{225, 0, 250, 10}, {475, 0, 250, 10}, {725, 0, 250, 10}, {225, 10, 250, 10}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Children would pile up across cases, so each one gets a new panel.
    panel = std::make_shared<StaggeredPanelV2>();
    panel->ColumnSpacing(c.columnSpacing);
    panel->HorizontalAlignment(c.alignment);
    panel->Padding(c.padding);
    AddChildren({10, 10, 10, 10});
    Layout(c.width);
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(ChildRect(i), c.expected[i]) << i;
  }
}

TEST_F(StaggeredPanelTest, StretchSharesTheWidthLessTheSpacing) {
  panel->ColumnSpacing(10);
  AddChildren({10, 10, 10});
  Layout(1000);
  // (1000 - 2 x 10) / 3 per column, in whole pixels.
  EXPECT_NEAR(ChildRect(0).Width, 980.0 / 3, 1);
  // Two columns and two gaps come before the third: 2 x 336.67 = 673.3, with one pixel allowed for
  // rounding.
  EXPECT_NEAR(ChildRect(2).X, 2 * (980.0 / 3 + 10), 1);
}

TEST_F(StaggeredPanelTest, AnUnboundedWidthGivesOneColumnOfTheDesiredWidth) {
  panel->DesiredColumnWidth(180);
  AddChildren({10, 20});
  panel->Measure({std::numeric_limits<double>::infinity(), 1000});
  // The width is a single column of 180 and the height stacks both children, 10 + 20 = 30; the
  // infinite width must not reach the desired size.
  EXPECT_EQ(panel->DesiredSize(), (Size{180, 30}));
}

TEST_F(StaggeredPanelTest, NoWidthGivesOneEmptyColumn) {
  // No width at all, and less width than the padding.
  for (double width : {0.0, 100.0}) {
    SCOPED_TRACE(width);
    panel = std::make_shared<StaggeredPanelV2>();
    // Padding takes 200 of the 100 available, so the inner width would be negative and has to end
    // up as 0.
    if (width > 0) panel->Padding(Thickness(100, 0, 100, 0));
    AddChildren({10, 20});
    Layout(width);
    // Heights still count: the children stack to 30 even with no width.
    EXPECT_EQ(panel->DesiredSize().Height, 30);
    EXPECT_EQ(ChildRect(1).Width, 0);
    EXPECT_EQ(ChildRect(1).Y, 10);
  }
}

TEST_F(StaggeredPanelTest, WithoutChildrenItMeasuresAsNothing) {
  panel->Measure({1000, 1000});
  // An empty panel must not claim the space it was offered.
  EXPECT_EQ(panel->DesiredSize(), (Size{0, 0}));
}

TEST_F(StaggeredPanelTest, ChildrenGoToTheShortestColumn) {
  panel->HorizontalAlignment(HorizontalAlignment::Left);
  panel->RowSpacing(10);
  // Two columns of 250 fit in 500. The 100 goes left, the 50 right, and the 80 joins the shorter
  // right column at 50 + 10 = 60.
  AddChildren({100, 50, 80});
  Layout(500);
  EXPECT_EQ(ChildRect(0), Rect(0, 0, 250, 100));
  EXPECT_EQ(ChildRect(1), Rect(250, 0, 250, 50));
  EXPECT_EQ(ChildRect(2), Rect(250, 60, 250, 80));
  // On a tie the first of the shortest columns wins, so index 1 and not 2.
  EXPECT_EQ(StaggeredPanelV2::GetColumnIndex({5, 3, 3}), 1u);
  EXPECT_EQ(StaggeredPanelV2::GetColumnIndex({4}), 0u);
}

TEST_F(StaggeredPanelTest, RowSpacingCountsOnlyWhereMeasurePicks) {
  panel->HorizontalAlignment(HorizontalAlignment::Left);
  panel->RowSpacing(10);
  // Measure sees columns of 100 and 50 + 10 + 45 = 105 and puts the last child under the first;
  // arrange sees 100 and 95 and puts it in the second column.
  AddChildren({100, 50, 45, 20});
  Layout(500);
  // Measure ends with the last child in the first column: 100 + 10 + 20 = 130.
  EXPECT_EQ(panel->DesiredSize().Height, 130);
  // Arrange still adds the spacing when it places the child, hence Y = 50 + 10 + 45 + 10 = 115.
  EXPECT_EQ(ChildRect(3), Rect(250, 115, 250, 20));
}

TEST_F(StaggeredPanelTest, AnAlignmentChangeMeasuresAgain) {
  AddChildren({10});
  Layout(1000);
  // Without a valid measure here, the check after the change would prove nothing.
  ASSERT_TRUE(panel->IsMeasureValid());
  panel->HorizontalAlignment(HorizontalAlignment::Right);
  EXPECT_FALSE(panel->IsMeasureValid());
}

}  // namespace
