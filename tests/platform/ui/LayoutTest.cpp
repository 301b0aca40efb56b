/*
 * Builds small element trees in code, shows them in the fixture's window and compares the
 * resulting rectangles with ones worked out by hand. The window is 400 by 300, as the stretched
 * root of the first test shows, and bounds come out in whole pixels, so several expectations
 * depend on rounding. Show lays a tree out at once, while a later property change waits until the
 * dispatcher runs or the window is told to update its layout. The last test covers refused sizes
 * and a layout that cannot settle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/ui/layout/Canvas.h"
#include "platform/ui/core/ContentControl.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/core/SizeChangedEventArgs.h"
#include "platform/ui/layout/StackPanel.h"
#include "tests/platform/ui/UiTest.h"

using namespace Platform::UI;

namespace {

class LayoutTest : public Lumiva::Testing::UiTest {
 protected:
  // Appends one new definition per length. D is deduced from the collection, so the same helper
  // fills rows and columns, and a track's index equals its place in the list.
  template <class D>
  static void AddDefinitions(DefinitionCollection<D>& definitions, std::initializer_list<GridLength> lengths) {
    for (auto length : lengths) definitions.Append(std::make_shared<D>(length));
  }

  // List order is the order along the stack. Spacing goes between children, not around them:
  // heights 20 and 30 with spacing 5 give 55.
  static std::shared_ptr<StackPanel> Stack(Orientation orientation, double spacing,
                                           std::initializer_list<std::shared_ptr<UIElement>> children) {
    auto stack = std::make_shared<StackPanel>();
    stack->Orientation(orientation);
    stack->Spacing(spacing);
    for (const auto& child : children) stack->Children().Append(child);
    return stack;
  }

  // The cell is stored through attached properties of the child, not in the grid. Indices count
  // from zero, so row 1, column 2, span 2 means the second row across the third and fourth
  // columns.
  static void Place(Grid& grid, const std::shared_ptr<UIElement>& child, int row, int column, int columnSpan = 1) {
    Grid::SetRow(*child, row);
    Grid::SetColumn(*child, column);
    Grid::SetColumnSpan(*child, columnSpan);
    grid.Children().Append(child);
  }
};

// Nests two grids and two stacks so that an error in one track shifts the rectangles that depend
// on it. The inner grid's cells run from 140 to 400 across and from 55 to 250 down; its margin of
// 10 leaves 240 by 175 at (150, 65).
TEST_F(LayoutTest, NestedGridsAndStacksGiveExactRectangles) {
  auto root = std::make_shared<Grid>();
  AddDefinitions(root->ColumnDefinitions(),
                 {GridLength::Pixels(100), GridLength::Auto(), GridLength::Star(), GridLength::Star(2)});
  AddDefinitions(root->RowDefinitions(), {GridLength::Auto(), GridLength::Star(), GridLength::Pixels(50)});

  auto narrow = Box(60, 20), wide = Box(80, 30);
  auto column = Stack(Orientation::Vertical, 5, {narrow, wide});
  Place(*root, column, 0, 0);
  auto badge = Box(40, 10);
  Place(*root, badge, 0, 1);

  auto inner = std::make_shared<Grid>();
  inner->Margin(Thickness(10));
  inner->RowSpacing(4);
  AddDefinitions(inner->ColumnDefinitions(), {GridLength::Star(), GridLength::Star()});
  // The auto row takes 16 from its taller box and the spacing takes 4, so the star row gets 175 -
  // 20 = 155 and the auto row starts at 65 + 155 + 4 = 224.
  AddDefinitions(inner->RowDefinitions(), {GridLength::Star(), GridLength::Auto()});
  auto fill = Box();
  Place(*inner, fill, 0, 0);
  auto small = Box(30, 12), large = Box(50, 16);
  auto row = Stack(Orientation::Horizontal, 0, {small, large});
  Place(*inner, row, 1, 0, 2);
  Place(*root, inner, 1, 2, 2);

  // Height stays open, so the 50 high row less 5 above and below gives 40. The right edge stops at
  // 395, which puts the left edge at 395 - 120 = 275.
  auto footer = Box();
  footer->Width(120);
  footer->HorizontalAlignment(HorizontalAlignment::Right);
  footer->Margin({0, 5, 5, 5});
  Place(*root, footer, 2, 0, 4);
  Show(root);

  // Columns: 100 fixed, 40 for the badge, then 260 shared 1:2 in whole pixels (87, 173).
  // Rows: 55 for the stack (20 + 5 + 30), 50 fixed, 195 left over.
  struct Expected {
    const char* name;
    const UIElement& element;
    Rect rect;
  };
  const Expected expected[] = {
      {"root", *root, {0, 0, 400, 300}},
      {"stack", *column, {0, 0, 100, 55}},
      {"narrow box, centred in the stack's width", *narrow, {20, 0, 60, 20}},
      {"wide box, after the spacing", *wide, {10, 25, 80, 30}},
      {"badge in the auto column, centred in the auto row", *badge, {100, 23, 40, 10}},
      {"inner grid over both star columns, inside its margin", *inner, {150, 65, 240, 175}},
      {"inner star cell", *fill, {150, 65, 120, 155}},
      {"inner auto row after the row spacing", *row, {150, 224, 240, 16}},
      {"small box, centred in the row", *small, {150, 226, 30, 12}},
      {"large box", *large, {180, 224, 50, 16}},
      {"footer aligned right in the fixed row", *footer, {275, 255, 120, 40}},
  };
  // Centring can land on half a pixel: the badge's top is (55 - 10) / 2 = 22.5 and is expected at
  // 23.
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(Bounds(e.element), e.rect);
  }
  EXPECT_EQ(root->ColumnDefinitions().GetAt(2)->ActualWidth(), 87);
  EXPECT_EQ(root->ColumnDefinitions().GetAt(3)->ActualWidth(), 173);
  EXPECT_EQ(root->RowDefinitions().GetAt(1)->ActualHeight(), 195);
  EXPECT_EQ(inner->ActualWidth(), 240);
}

// Every case puts one box, unsized until setUp changes it, into a 200 by 100 slot. A box that is
// narrower than the slot and has no alignment set is centred, and one that is too wide starts at
// the left edge instead of at a negative offset.
TEST_F(LayoutTest, SizesMarginsAndAlignmentsPlaceAnElementInItsSlot) {
  struct Case {
    const char* name;
    std::function<void(FrameworkElement&)> setUp;
    Rect expected;
  };
  const Case cases[] = {
      {"stretched", [](FrameworkElement&) {}, {0, 0, 200, 100}},
      {"fixed size is centred", [](FrameworkElement& e) {
         // Centred on both axes: (200 - 50) / 2 = 75 and (100 - 20) / 2 = 40.
         e.Width(50);
         e.Height(20);
       }, {75, 40, 50, 20}},
      {"top left",
       [](FrameworkElement& e) {
         e.Width(50);
         e.Height(20);
         e.HorizontalAlignment(HorizontalAlignment::Left);
         e.VerticalAlignment(VerticalAlignment::Top);
       },
       {0, 0, 50, 20}},
      {"bottom right inside the margin",
       [](FrameworkElement& e) {
         e.Width(50);
         e.Height(20);
         // The order is left, top, right, bottom. Only the last two count for this alignment: 200
         // - 3 - 50 = 147 and 100 - 4 - 20 = 76.
         e.Margin({1, 2, 3, 4});
         e.HorizontalAlignment(HorizontalAlignment::Right);
         e.VerticalAlignment(VerticalAlignment::Bottom);
       },
       {147, 76, 50, 20}},
      {"minimum width of empty content",
       [](FrameworkElement& e) {
         // Centring gives up the stretch, so the minimum alone gives the empty box its width: (200
         // - 30) / 2 = 85. The height still stretches to 100.
         e.MinWidth(30);
         e.HorizontalAlignment(HorizontalAlignment::Center);
       },
       {85, 0, 30, 100}},
      {"maximum width of a stretched element", [](FrameworkElement& e) { e.MaxWidth(60); }, {70, 0, 60, 100}},
      {"wider than the slot starts at its left", [](FrameworkElement& e) { e.Width(300); }, {0, 0, 300, 100}},
      {"maximum width wins over width", [](FrameworkElement& e) {
         e.Width(50);
         // Placement uses the limited width, not the requested one: (200 - 40) / 2 = 80.
         e.MaxWidth(40);
       }, {80, 0, 40, 100}},
      {"minimum width wins over width", [](FrameworkElement& e) {
         e.Width(50);
         e.MinWidth(80);
       }, {60, 0, 80, 100}},
      {"half pixels round", [](FrameworkElement& e) { e.Width(51); }, {75, 0, 51, 100}},
      {"fractional sizes round", [](FrameworkElement& e) { e.Width(50.4); }, {75, 0, 50, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto slot = std::make_shared<Grid>();
    // A fixed slot in the window's top left corner makes window coordinates equal to slot
    // coordinates, so the expected rectangles read as positions inside the slot.
    slot->Width(200);
    slot->Height(100);
    slot->HorizontalAlignment(HorizontalAlignment::Left);
    slot->VerticalAlignment(VerticalAlignment::Top);
    auto element = Box();
    c.setUp(*element);
    slot->Children().Append(element);
    Show(slot);
    EXPECT_EQ(Bounds(*element), c.expected);
  }
}

// A column held by its limit leaves the rest to the others: a maximum of 30 out of 100 leaves 70,
// a minimum of 70 leaves 30. For thirds, the edges 33.3 and 66.7 round to 33 and 67, which makes
// the middle column 34 wide and leaves no gap.
TEST_F(LayoutTest, StarTracksShareInWholePixelsWithinTheirLimits) {
  struct Case {
    const char* name;
    std::vector<std::shared_ptr<ColumnDefinition>> columns;
    double spacing;
    std::vector<double> widths;
    std::vector<double> offsets;
  };
  // The default maximum is far above the 100 pixels being shared, so it has no effect unless a
  // case lowers it.
  auto star = [](double weight, double min = 0, double max = 1e9) {
    auto column = std::make_shared<ColumnDefinition>(GridLength::Star(weight));
    column->MinWidth(min);
    column->MaxWidth(max);
    return column;
  };
  auto fixed = [](double width) { return std::make_shared<ColumnDefinition>(GridLength::Pixels(width)); };
  const Case cases[] = {
      {"thirds of 100 tile without gaps", {star(1), star(1), star(1)}, 0, {33, 34, 33}, {0, 33, 67}},
      {"a maximum pins its share", {star(1, 0, 30), star(1)}, 0, {30, 70}, {0, 30}},
      {"a minimum pins its share", {star(1, 70), star(2)}, 0, {70, 30}, {0, 70}},
      {"spacing comes off first", {star(1), star(1)}, 10, {45, 45}, {0, 55}},
      {"fixed beside stars", {fixed(40), star(1), star(3)}, 0, {40, 15, 45}, {0, 40, 55}},
      {"a zero weight gets nothing", {star(0), star(1)}, 0, {0, 100}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto grid = std::make_shared<Grid>();
    // The height is left open, so the cells stretch to the window's 300.
    grid->Width(100);
    grid->HorizontalAlignment(HorizontalAlignment::Left);
    grid->ColumnSpacing(c.spacing);
    std::vector<std::shared_ptr<Border>> cells;
    for (std::size_t i = 0; i < c.columns.size(); ++i) {
      grid->ColumnDefinitions().Append(c.columns[i]);
      // One empty, stretched cell per column makes the column's edges measurable as the cell's
      // bounds.
      auto cell = Box();
      Grid::SetColumn(*cell, static_cast<int>(i));
      grid->Children().Append(cell);
      cells.push_back(cell);
    }
    Show(grid);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      EXPECT_EQ(c.columns[i]->ActualWidth(), c.widths[i]) << "column " << i;
      EXPECT_EQ(Bounds(*cells[i]), Rect(c.offsets[i], 0, c.widths[i], 300)) << "column " << i;
    }
  }
}

TEST_F(LayoutTest, GridsSizeToContentWhereTheyAreNotStretched) {
  // In a horizontal stack a grid has unbounded width: its star columns size to their content.
  auto grid = std::make_shared<Grid>();
  grid->ColumnDefinitions().Append(std::make_shared<ColumnDefinition>(GridLength::Star()));
  grid->ColumnDefinitions().Append(std::make_shared<ColumnDefinition>(GridLength::Star()));
  auto left = Box(30, 10), right = Box(70, 10);
  Grid::SetColumn(*right, 1);
  grid->Children().Append(left);
  grid->Children().Append(right);
  auto outside = Stack(Orientation::Horizontal, 0, {grid});
  Show(outside);
  // Without a width to share, each star column fits its own box, 30 + 70 = 100. The boxes are
  // centred in the height: (300 - 10) / 2 = 145.
  EXPECT_EQ(Bounds(*grid), Rect(0, 0, 100, 300));
  EXPECT_EQ(Bounds(*right), Rect(30, 145, 70, 10));

  // Left-aligned in bounded space, equal stars stay equal: as wide as the widest content needs.
  auto host = std::make_shared<Grid>();
  grid->HorizontalAlignment(HorizontalAlignment::Left);
  // The grid has to leave the stack before it joins the host, because an element has one parent at
  // a time.
  outside->Children().Clear();
  host->Children().Append(grid);
  Show(host);
  // Both columns take the wider need, 70, which gives 140 rather than 100. The 30 wide box is then
  // centred in its column at (70 - 30) / 2 = 20.
  EXPECT_EQ(Bounds(*grid), Rect(0, 0, 140, 300));
  EXPECT_EQ(Bounds(*left), Rect(20, 145, 30, 10));
  EXPECT_EQ(Bounds(*right), Rect(70, 145, 70, 10));
}

TEST_F(LayoutTest, CanvasBorderAndContentControlPlaceTheirChildren) {
  auto canvas = std::make_shared<Canvas>();
  auto pinned = Box(30, 20);
  Canvas::SetLeft(*pinned, -5);
  Canvas::SetTop(*pinned, 12.5);

  auto framed = std::make_shared<Border>();
  // Thickness and padding count on both sides: 2 + 3 + 10 + 3 + 2 = 20, with the child 5 pixels
  // inside the frame.
  framed->BorderThickness(Thickness(2));
  framed->Padding(Thickness(3));
  auto picture = Box(10, 10);
  framed->Child(picture);
  Canvas::SetLeft(*framed, 100);

  auto control = std::make_shared<ContentControl>();
  control->Width(100);
  control->Height(50);
  control->Padding(Thickness(4));
  // Right alignment works inside the padding, 100 - 4 - 10 = 86, while the height keeps centring:
  // 200 + (50 - 10) / 2 = 220.
  control->HorizontalContentAlignment(HorizontalAlignment::Right);
  auto content = Box(10, 10);
  control->Content(content);
  Canvas::SetTop(*control, 200);

  canvas->Children().Append(pinned);
  canvas->Children().Append(framed);
  canvas->Children().Append(control);
  Show(canvas);

  EXPECT_EQ(Bounds(*pinned), Rect(-5, 13, 30, 20));
  EXPECT_EQ(Bounds(*framed), Rect(100, 0, 20, 20));
  EXPECT_EQ(Bounds(*picture), Rect(105, 5, 10, 10));
  EXPECT_EQ(Bounds(*content), Rect(86, 220, 10, 10));

  // Moving one attached value after the first layout must leave the other alone, so the top stays
  // at 13.
  Canvas::SetLeft(*pinned, 50);
  control->Content(nullptr);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(Bounds(*pinned), Rect(50, 13, 30, 20));
  EXPECT_EQ(content->VisualParent(), nullptr);
}

TEST_F(LayoutTest, ChangesLayOutAgainOnTheNextPassAndReportSizeChanges) {
  auto first = Box(100, 10), middle = Box(100, 10), last = Box(100, 10);
  auto stack = Stack(Orientation::Vertical, 5, {first, middle, last});
  stack->VerticalAlignment(VerticalAlignment::Top);
  Show(stack);
  EXPECT_EQ(Bounds(*last), Rect(150, 30, 100, 10));

  std::vector<std::pair<Size, Size>> changes;
  // Subscribing after Show keeps the first layout out of the record, so one entry is expected.
  middle->SizeChanged.add([&](const auto& sender, const SizeChangedEventArgs& args) {
    EXPECT_EQ(sender, middle);
    changes.emplace_back(args.PreviousSize(), args.NewSize());
  });
  middle->Height(30);
  EXPECT_EQ(Bounds(*last), Rect(150, 30, 100, 10)) << "layout waits for the dispatcher";
  dispatcher->RunUntilIdle();
  // 10 + 5 + 30 + 5 = 50: the taller middle box pushes the last one down by 20.
  EXPECT_EQ(Bounds(*last), Rect(150, 50, 100, 10));
  EXPECT_EQ(changes, (std::vector<std::pair<Size, Size>>{{{100, 10}, {100, 30}}}));
  EXPECT_EQ(stack->ActualHeight(), 60);

  middle->Visibility(Visibility::Collapsed);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(Bounds(*last), Rect(150, 15, 100, 10)) << "a collapsed child takes no place and no spacing";
  EXPECT_EQ(stack->ActualHeight(), 25);
}

TEST_F(LayoutTest, RefusesInvalidSizesAndEndlessLayoutCycles) {
  auto box = Box();
  EXPECT_THROW(box->Width(-1), Platform::Runtime::ArgumentException);
  EXPECT_THROW(box->MinHeight(std::numeric_limits<double>::infinity()), Platform::Runtime::ArgumentException);
  EXPECT_THROW(box->Margin({0, std::numeric_limits<double>::quiet_NaN(), 0, 0}), Platform::Runtime::ArgumentException);
  // A refused value leaves the old one in place; NaN is the unset width.
  EXPECT_TRUE(std::isnan(box->Width()));

  Show(box);
  // Each size change asks for another size: layout never settles.
  box->SizeChanged.add([&](const auto&, const SizeChangedEventArgs& args) {
    box->Width(args.NewSize().Width == 100 ? 101 : 100);
  });
  // The handler answers 100 with 101 and 101 with 100. The direct UpdateLayout call brings the
  // resulting exception to the test instead of leaving the work to the dispatcher.
  box->Width(100);
  EXPECT_THROW(window->UpdateLayout(), Platform::Runtime::InvalidOperationException);
}

}  // namespace
