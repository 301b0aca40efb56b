/*
 * Checks that list controls make containers only around the view, reuse them while scrolling and
 * keep each on the right item through selection and collection changes. The number lists start
 * with items equal to their index, and most cells get fixed sizes, so offsets, indexes and
 * container counts can be worked out by hand. The larger bounds allow three viewports of rows, a
 * viewport being 300 high. Scrolling and collection changes settle when the dispatcher runs, so a
 * test pumps it before it looks at containers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/runtime/ObservableCollection.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/core/Colors.h"
#include "platform/ui/core/ContentPresenter.h"
#include "platform/ui/lists/ItemsStackPanel.h"
#include "platform/ui/lists/ItemsWrapGrid.h"
#include "platform/ui/lists/ListViewBase.h"
#include "platform/ui/lists/ScrollViewer.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/layout/StackPanel.h"
#include "platform/ui/lists/TreeView.h"
#include "platform/ui/markup/XamlReader.h"
#include "tests/platform/ui/UiTest.h"

using namespace Platform::UI;
using Platform::Runtime::ObservableCollection;
using Platform::Runtime::Value;

namespace {

// Cells of a fixed size, so the counts below are exact (odd numbers may get another height); it
// notes every container it prepares.
template <class Base>
class Sized : public Base {
 public:
  // A negative width leaves the containers' width to the panel; a negative odd height means that
  // all rows are equally high.
  Sized(double width, double height, double oddHeight = -1)
      : width_(width), height_(height), oddHeight_(oddHeight < 0 ? height : oddHeight) {}
  // The pointers serve as identities only and are not dereferenced. A recycled container is
  // already in the set, so the size counts distinct containers.
  std::set<const UIElement*> prepared;

 protected:
  void PrepareContainerForItemOverride(const std::shared_ptr<DependencyObject>& element, const Value& item) override {
    Base::PrepareContainerForItemOverride(element, item);
    auto container = std::dynamic_pointer_cast<FrameworkElement>(element);
    if (width_ >= 0) container->Width(width_);
    // The choice is made at each preparation, since a reused container may go from an even item to
    // an odd one. Items that aren't int get the even height.
    container->Height(item.Is<int>() && item.As<int>() % 2 ? oddHeight_ : height_);
    // A minimum height wins over Height, so one set by the theme would stretch rows of 20 or 0.
    container->MinHeight(0);
    prepared.insert(container.get());
  }

 private:
  double width_, height_, oddHeight_;
};

struct Kind {
  const char* name;
  // The caller gets a ListViewBase, which doesn't have the prepared set, so the set's address
  // comes back through the reference. It points into the control and is good only as long as that
  // lives.
  std::function<std::shared_ptr<ListViewBase>(std::set<const UIElement*>*&)> make;
  // Items per viewport of 300 with one row cut at each end of the realised span.
  std::size_t most;
};

class VirtualizationTest : public Lumiva::Testing::UiTest {
 protected:
  std::shared_ptr<ObservableCollection<Value>> Numbers(int count) {
    auto numbers = std::make_shared<ObservableCollection<Value>>();
    for (int i = 0; i < count; ++i) numbers->Add(Value(i));
    return numbers;
  }
  static Value SourceOf(const std::shared_ptr<ObservableCollection<Value>>& items) {
    return Value(std::static_pointer_cast<Platform::Runtime::Object>(items));
  }
  static std::size_t Realised(const ListViewBase& list) { return list.ItemsPanelRoot()->Children().Size(); }
  // Every realised container shows the item of its index, and each sits where that index goes.
  static void ExpectContainersMatchItems(const ListViewBase& list) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < list.ItemCount(); ++i) {
      auto container = std::dynamic_pointer_cast<SelectorItem>(list.ContainerFromIndex(i));
      if (!container) continue;
      ++seen;
      EXPECT_EQ(container->Content(), list.ItemAt(i)) << "index " << i;
      EXPECT_EQ(container->VisualParent(), list.ItemsPanelRoot());
    }
    // A panel child that no index leads to, such as a container left over from a removed item,
    // makes the counts differ.
    EXPECT_EQ(seen, Realised(list));
  }
  std::shared_ptr<ScrollViewer> Host(const ListViewBase& list) {
    auto host = list.ScrollHost();
    EXPECT_TRUE(host);
    return host;
  }
  void ScrollTo(const ListViewBase& list, double offset) {
    // Empty optionals leave the horizontal offset and the zoom as they are; the run that follows
    // lets the panel realise the new span.
    Host(list)->ChangeView(std::nullopt, offset, std::nullopt);
    dispatcher->RunUntilIdle();
  }
};

std::vector<Kind> Kinds() {
  // A viewport holds 300 / 50 = 6 rows of 400 / 50 = 8 cells, so three of them and two cut rows
  // make (18 + 2) * 8 = 160. For rows 40 high, 300 / 40 = 7.5 counts as 8, giving 3 * 8 + 2 = 26.
  return {
      {"grid of 50 x 50 cells, 8 across",
       [](std::set<const UIElement*>*& prepared) {
         auto grid = std::make_shared<Sized<GridView>>(50, 50);
         prepared = &grid->prepared;
         return std::static_pointer_cast<ListViewBase>(grid);
       },
       (3 * 6 + 2) * 8},
      {"list of rows 40 high",
       [](std::set<const UIElement*>*& prepared) {
         auto list = std::make_shared<Sized<ListView>>(-1, 40);
         prepared = &list->prepared;
         return std::static_pointer_cast<ListViewBase>(list);
       },
       3 * 8 + 2},
  };
}

TEST_F(VirtualizationTest, TheDefaultPanelsVirtualize) {
  auto list = std::make_shared<ListView>();
  auto grid = std::make_shared<GridView>();
  list->ApplyTemplate();
  grid->ApplyTemplate();
  EXPECT_TRUE(std::dynamic_pointer_cast<ItemsStackPanel>(list->ItemsPanelRoot()));
  EXPECT_TRUE(std::dynamic_pointer_cast<ItemsWrapGrid>(grid->ItemsPanelRoot()));
}

TEST_F(VirtualizationTest, TheThemeDressesEveryKindOfContainer) {
  auto node = std::make_shared<TreeViewNode>();
  node->Content(Value(std::string("node")));
  auto tree = std::make_shared<TreeView>();
  tree->RootNodes() = {node};
  auto list = std::make_shared<ListView>();
  list->Items().Add(Value(std::string("row")));
  auto grid = std::make_shared<GridView>();
  grid->Items().Add(Value(std::string("cell")));
  auto panel = std::make_shared<StackPanel>();
  for (auto control : std::initializer_list<std::shared_ptr<ListViewBase>>{tree, list, grid}) {
    // Three times 90 is 270, which fits in the window's 300, so each control has its first item in
    // view.
    control->Height(90);
    panel->Children().Append(control);
  }
  Show(panel);
  for (auto control : std::initializer_list<std::shared_ptr<ListViewBase>>{tree, list, grid}) {
    auto container = std::dynamic_pointer_cast<SelectorItem>(control->ContainerFromIndex(0));
    ASSERT_TRUE(container);
    SCOPED_TRACE(Platform::Runtime::Type::Of(*container).Name());
    // The expected tree is container, border, presenter, with one child at each step; ASSERT stops
    // the test before a missing level is used.
    ASSERT_EQ(container->VisualChildrenCount(), 1u);
    auto chrome = std::dynamic_pointer_cast<Border>(container->VisualChild(0));
    ASSERT_TRUE(chrome);
    ASSERT_EQ(chrome->VisualChildrenCount(), 1u);
    auto presenter = std::dynamic_pointer_cast<ContentPresenter>(chrome->VisualChild(0));
    ASSERT_TRUE(presenter);
    EXPECT_EQ(presenter->Content(), container->Content());
    auto brush = std::make_shared<SolidColorBrush>(Colors::Gray());
    container->Background(brush);
    EXPECT_EQ(chrome->Background(), brush);
  }
  EXPECT_EQ(list->ContainerFromIndex(0)->DesiredSize().Height, 40);
}

TEST_F(VirtualizationTest, TenThousandItemsRealiseOnlyNearTheViewAndRecycleWhileScrolling) {
  for (const auto& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    std::set<const UIElement*>* prepared = nullptr;
    auto list = kind.make(prepared);
    list->ItemsSource(SourceOf(Numbers(10000)));
    Show(list);
    auto host = Host(*list);
    ASSERT_TRUE(host);
    EXPECT_EQ(host->ViewportHeight(), 300);
    EXPECT_GT(Realised(*list), 0u);
    EXPECT_LE(Realised(*list), kind.most);
    EXPECT_TRUE(list->ContainerFromIndex(0));
    EXPECT_FALSE(list->ContainerFromIndex(9999)) << "a far item has no container";
    ExpectContainersMatchItems(*list);

    // One view at a time to the end: the span stays bounded and the containers are reused.
    std::size_t steps = 0, most = 0;
    // The last step is cut to the scrollable height, which ends the loop. Rows 40 high make
    // 400000, so about 1333 steps are needed; the limit of 2000 turns a stuck offset into a
    // failure.
    while (host->VerticalOffset() < host->ScrollableHeight()) {
      ScrollTo(*list, host->VerticalOffset() + host->ViewportHeight());
      most = std::max(most, Realised(*list));
      ++steps;
      ASSERT_LT(steps, 2000u);
    }
    EXPECT_LE(most, kind.most);
    EXPECT_LE(list->ContainersAlive(), kind.most);
    // Over the whole way down, no more distinct containers may have been prepared than one span
    // holds.
    EXPECT_LE(prepared->size(), kind.most) << "containers are recycled, not made anew";
    EXPECT_FALSE(list->ContainerFromIndex(0));
    auto last = list->ContainerFromIndex(9999);
    ASSERT_TRUE(last);
    Rect bounds = Bounds(*last);
    EXPECT_LE(bounds.Y + bounds.Height, 300);
    EXPECT_GE(bounds.Y, 0);
    ExpectContainersMatchItems(*list);
  }
}

TEST_F(VirtualizationTest, TheWheelScrollsAVirtualizedListToTheFarItems) {
  auto list = std::make_shared<Sized<ListView>>(-1, 40);
  list->ItemsSource(SourceOf(Numbers(10000)));
  Show(list);
  EXPECT_EQ(Host(*list)->ExtentHeight(), 10000 * 40);
  for (int notch = 0; notch < 100; ++notch)
    Input().PointerWheelChanged({1, PointerDeviceType::Mouse, {10, 10}, PointerButton::None}, -120);
  dispatcher->RunUntilIdle();
  // A hundred notches of -120 move the view 4800 down, 48 for each.
  EXPECT_EQ(Host(*list)->VerticalOffset(), 4800);
  auto shown = list->ContainerFromIndex(120);  // 4800 / 40
  ASSERT_TRUE(shown);
  EXPECT_EQ(Bounds(*shown).Y, 0);
}

TEST_F(VirtualizationTest, RowsOfDifferentHeightsStackWithoutGapsDownToTheLast) {
  auto list = std::make_shared<Sized<ListView>>(-1, 20, 60);
  list->ItemsSource(SourceOf(Numbers(1000)));
  Show(list);
  auto host = Host(*list);
  // Even rows are 20 high and odd ones 60, so a pair takes 80. By these heights 12345 cuts into
  // row 309: 154 pairs end at 12320 and row 308 at 12340. The last offset lies far past the end
  // and is cut to it.
  for (double offset : {0.0, 12345.0, 1e9}) {
    SCOPED_TRACE(offset);
    ScrollTo(*list, offset);
    // Counted as if all rows were the low ones: 3 * 15 + 2 = 47.
    EXPECT_LE(Realised(*list), 3 * 300 / 20 + 2u);
    // Finds the start of the realised span, which moves with the offset; the loop after it walks
    // on while the next index has a container.
    std::size_t first = 0;
    while (!list->ContainerFromIndex(first)) ++first;
    for (std::size_t i = first; list->ContainerFromIndex(i + 1); ++i) {
      Rect above = Bounds(*list->ContainerFromIndex(i)), below = Bounds(*list->ContainerFromIndex(i + 1));
      EXPECT_EQ(above.Height, i % 2 ? 60 : 20);
      EXPECT_EQ(below.Y, above.Y + above.Height) << "index " << i;
    }
  }
  EXPECT_EQ(host->VerticalOffset(), host->ScrollableHeight());
  Rect last = Bounds(*list->ContainerFromIndex(999));
  EXPECT_EQ(last.Y + last.Height, 300) << "the last row ends where the view does";
}

TEST_F(VirtualizationTest, SelectionSurvivesRecycling) {
  auto grid = std::make_shared<Sized<GridView>>(50, 50);
  grid->SelectionMode(ListViewSelectionMode::Multiple);
  grid->ItemsSource(SourceOf(Numbers(10000)));
  Show(grid);
  grid->SelectedIndex(5);
  // Gives false also for an item without a container, so the loops over indexes can include
  // unrealised ones.
  auto selected = [&](std::size_t index) {
    auto container = std::dynamic_pointer_cast<SelectorItem>(grid->ContainerFromIndex(index));
    return container && container->IsSelected();
  };
  ASSERT_TRUE(selected(5));

  ScrollTo(*grid, 5000);  // row 100, items 800 on
  EXPECT_FALSE(grid->ContainerFromIndex(5));
  for (std::size_t i = 0; i < grid->ItemCount(); ++i)
    EXPECT_FALSE(selected(i)) << "a reused container forgets the item it showed, index " << i;
  // A reused container takes taps for its new item.
  Tap({10, 10});
  dispatcher->RunUntilIdle();
  // The tap lands in the first cell of row 100, which is item 800. Multiple mode adds it to 5,
  // which stays selected without a container.
  EXPECT_EQ(grid->SelectedItems(), (std::vector<Value>{Value(5), Value(800)}));
  EXPECT_TRUE(selected(800));
  // Picked while it has no container: it shows picked once scrolled to.
  grid->SelectedItem(Value(9000));
  EXPECT_EQ(grid->SelectedItems(), std::vector<Value>{Value(9000)});
  ScrollTo(*grid, 56000);  // row 1120, items 8960 on
  // Item 9000 is 40 after 8960, five rows down, so it is within the six rows in view.
  EXPECT_TRUE(selected(9000));
  EXPECT_FALSE(selected(9001));

  ScrollTo(*grid, 0);
  EXPECT_FALSE(selected(5)) << "picking 9000 alone dropped 5";
  EXPECT_EQ(grid->SelectedIndex(), 9000);

  // Changes of every item reach every realised container.
  grid->SelectAll();
  ASSERT_EQ(grid->SelectedItems().size(), 10000u);
  // Item 95 is in row 11, below the six rows in view, so the check also covers containers realised
  // ahead.
  ASSERT_TRUE(grid->ContainerFromIndex(95));
  for (std::size_t i = 0; grid->ContainerFromIndex(i); ++i) EXPECT_TRUE(selected(i)) << "index " << i;
  grid->SelectedIndex(-1);
  for (std::size_t i = 0; i < 200; ++i) EXPECT_FALSE(selected(i)) << "index " << i;
}

TEST_F(VirtualizationTest, CollectionChangesWhileScrolledKeepContainersOnTheirItems) {
  auto numbers = Numbers(10000);
  auto grid = std::make_shared<Sized<GridView>>(50, 50);
  grid->ItemsSource(SourceOf(numbers));
  Show(grid);
  ScrollTo(*grid, 25000);  // row 500
  auto host = Host(*grid);
  grid->SelectedItem(Value(4005));

  // Moves each number up one index, so 4005 is found at 4006 from here on.
  numbers->Insert(0, Value(-1));
  dispatcher->RunUntilIdle();
  ExpectContainersMatchItems(*grid);
  numbers->RemoveAt(4006);  // 4005, the selected item, inside the realised span
  dispatcher->RunUntilIdle();
  // Removing the selected item clears the selection instead of passing it to a neighbour.
  EXPECT_EQ(grid->SelectedIndex(), -1);
  ExpectContainersMatchItems(*grid);
  // Both changes are made before one pump, so the grid has to take them together and in order.
  numbers->Move(4000, 4010);
  numbers->SetAt(4002, Value(123456));
  dispatcher->RunUntilIdle();
  ExpectContainersMatchItems(*grid);
  EXPECT_EQ(std::dynamic_pointer_cast<SelectorItem>(grid->ContainerFromIndex(4002))->Content(), Value(123456));

  // Shrinking below the view takes the view back; the last items show.
  while (numbers->Size() > 100) numbers->RemoveAt(numbers->Size() - 1);
  // One pump settles 9900 removals. The 100 items left fill 13 rows, 650 high, so the greatest
  // offset is 350.
  dispatcher->RunUntilIdle();
  EXPECT_EQ(host->VerticalOffset(), host->ScrollableHeight());
  EXPECT_TRUE(grid->ContainerFromIndex(99));
  ExpectContainersMatchItems(*grid);

  numbers->Clear();
  dispatcher->RunUntilIdle();
  EXPECT_EQ(Realised(*grid), 0u);
  EXPECT_EQ(host->ExtentHeight(), 0);
  EXPECT_EQ(host->VerticalOffset(), 0);
  for (int i = 0; i < 3; ++i) numbers->Add(Value(i));
  dispatcher->RunUntilIdle();
  EXPECT_EQ(Realised(*grid), 3u);
  EXPECT_EQ(Bounds(*grid->ContainerFromIndex(2)).X, 100);
}

TEST_F(VirtualizationTest, EmptyAndZeroSizedListsRealiseBoundedSpans) {
  struct Case {
    const char* name;
    bool grid;
    double width, height, cell;
    int items;
    std::size_t most;
  };
  // With no room the bound is 2, yet item 0 must still have a container. Cells of no size would
  // fit without end, so 3 * 300 + 1 = 901 stays below the 1000 items and fails if all are
  // realised. A grid without width counts as one cell across: 3 * 6 + 2 = 20.
  const Case cases[] = {
      {"grid without items", true, 400, 300, 50, 0, 0},
      {"list without items", false, 400, 300, 50, 0, 0},
      {"grid without room", true, 0, 0, 50, 1000, 2},
      {"list without room", false, 0, 0, 50, 1000, 2},
      {"cells of no size", true, 400, 300, 0, 1000, 3 * 300 + 1},
      {"rows of no height", false, 400, 300, 0, 1000, 3 * 300 + 1},
      {"grid without width", true, 0, 300, 50, 1000, 3 * 6 + 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<ListViewBase> grid;
    if (c.grid) grid = std::make_shared<Sized<GridView>>(c.cell, c.cell);
    else grid = std::make_shared<Sized<ListView>>(c.cell, c.cell);
    grid->Width(c.width);
    grid->Height(c.height);
    grid->HorizontalAlignment(HorizontalAlignment::Left);
    grid->VerticalAlignment(VerticalAlignment::Top);
    grid->ItemsSource(SourceOf(Numbers(c.items)));
    Show(grid);
    EXPECT_LE(Realised(*grid), c.most);
    EXPECT_EQ(grid->ContainerFromIndex(0) != nullptr, c.items > 0);
    ExpectContainersMatchItems(*grid);
    ScrollTo(*grid, 1e9);
    EXPECT_LE(Realised(*grid), c.most);
    ExpectContainersMatchItems(*grid);
  }
}

TEST_F(VirtualizationTest, AnyOtherPanelRealisesEveryContainer) {
  auto list = std::dynamic_pointer_cast<ListView>(XamlReader::LoadText(
      R"(<ListView xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation">
  <ListView.ItemsPanel><ItemsPanelTemplate><StackPanel/></ItemsPanelTemplate></ListView.ItemsPanel>
</ListView>)",
      "ms-appx:///Views/List.xaml", XamlReader::Scope::Application));
  ASSERT_TRUE(list);
  list->ItemsSource(SourceOf(Numbers(300)));
  Show(list);
  ASSERT_TRUE(std::dynamic_pointer_cast<StackPanel>(list->ItemsPanelRoot()));
  // A StackPanel doesn't virtualize, so all 300 items get containers, however few are in view.
  EXPECT_EQ(Realised(*list), 300u);
  EXPECT_TRUE(list->ContainerFromIndex(299));

  // Back to the virtualizing panel, and away again, at run time.
  auto virtualizing = std::make_shared<ListView>();
  // This second list serves only as a source of the default panel template, which the first list
  // takes over below.
  virtualizing->ApplyTemplate();
  list->ItemsPanel(virtualizing->ItemsPanel());
  dispatcher->RunUntilIdle();
  ASSERT_TRUE(std::dynamic_pointer_cast<ItemsStackPanel>(list->ItemsPanelRoot()));
  EXPECT_LT(Realised(*list), 300u);
  EXPECT_FALSE(list->ContainerFromIndex(299));
  ExpectContainersMatchItems(*list);
  list->ItemsPanel(nullptr);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(Realised(*list), 300u);
  ExpectContainersMatchItems(*list);
}

}  // namespace
