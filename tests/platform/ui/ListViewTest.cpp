/*
 * Drives a ListView over five one-letter items with simulated taps, source changes and property
 * calls, and checks which events it raises and in what order. The fixture's handlers turn
 * selection changes and item clicks into text lines in one shared log, so a single comparison
 * covers order, items and the selected index at that moment. Tests clear the log between steps to
 * look at one step alone. The last test looks at the list's scrolling instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/ObservableCollection.h"
#include "platform/ui/input/InputThresholds.h"
#include "platform/ui/lists/ListViewBase.h"
#include "platform/ui/lists/ScrollViewer.h"
#include "platform/ui/input/VirtualKey.h"
#include "tests/platform/ui/UiTest.h"

using namespace Platform::UI;
using Platform::Runtime::Value;

namespace {

class ListViewTest : public Lumiva::Testing::UiTest {
 protected:
  // Handlers are attached before the list is shown. Each line reads SelectedIndex inside the
  // event, which shows whether the index had already moved when the event was raised.
  void SetUp() override {
    UiTest::SetUp();
    source = std::make_shared<Platform::Runtime::ObservableCollection<Value>>();
    for (const char* name : {"a", "b", "c", "d", "e"}) source->Add(Value(std::string(name)));
    list = std::make_shared<ListView>();
    list->ItemsSource(Value(std::static_pointer_cast<Platform::Runtime::Object>(source)));
    list->SelectionChanged.add([this](const auto&, const SelectionChangedEventArgs& args) {
      log.push_back("changed +" + Names(args.AddedItems()) + " -" + Names(args.RemovedItems()) +
                    " index " + std::to_string(list->SelectedIndex()));
    });
    list->ItemClick.add([this](const auto&, const ItemClickEventArgs& args) {
      log.push_back("click " + args.ClickedItem().As<std::string>() + " index " + std::to_string(list->SelectedIndex()));
    });
    Show(list);
  }

  // Joins the names in the order given, so the result also shows the order in which items were
  // selected.
  static std::string Names(const std::vector<Value>& items) {
    std::string names;
    for (const auto& item : items) names += item.As<std::string>();
    return names;
  }

  // Taps the item at `index` (containers are 40 high), with keys held; far enough apart in time
  // that no two taps make a double tap.
  void TapItem(int index, std::vector<VirtualKey> held = {}) {
    clock->Advance(InputThresholds::DoubleTapTime + std::chrono::milliseconds(1));
    for (auto key : held) Input().KeyDown(key);
    // Hits the middle of the container: index 2 gives y = 100. The keys stay down during the tap,
    // as the modifiers are part of the gesture.
    Tap({10, index * 40.0 + 20});
    for (auto key : held) Input().KeyUp(key);
    dispatcher->RunUntilIdle();
  }

  std::shared_ptr<Platform::Runtime::ObservableCollection<Value>> source;
  std::shared_ptr<ListView> list;
  std::vector<std::string> log;
};

struct Gesture {
  int index;
  std::vector<VirtualKey> held;
};

// Both expectations are order-sensitive: the log lines and the letters of the items still selected
// at the end.
struct SelectionCase {
  const char* name;
  ListViewSelectionMode mode;
  std::vector<Gesture> gestures;
  std::vector<std::string> expected;
  std::string selected;
};

// In the extended case Control adds d without moving the index from b. A plain tap on e then
// replaces both, Shift on c adds the range back from e, and Control on d takes it out, which
// leaves "ec" in order of selection.
TEST_F(ListViewTest, TapsSelectByMode) {
  using K = VirtualKey;
  const SelectionCase cases[] = {
      {"none", ListViewSelectionMode::None, {{1, {}}, {2, {}}}, {}, ""},
      {"single", ListViewSelectionMode::Single, {{1, {}}, {1, {}}, {3, {}}},
       {"changed +b - index 1", "changed +d -b index 3"}, "d"},
      {"multiple", ListViewSelectionMode::Multiple, {{1, {}}, {3, {}}, {1, {}}},
       {"changed +b - index 1", "changed +d - index 1", "changed + -b index 3"}, "d"},
      {"extended", ListViewSelectionMode::Extended,
       {{1, {}}, {3, {K::Control}}, {4, {}}, {2, {K::Shift}}, {3, {K::Control}}},
       {"changed +b - index 1", "changed +d - index 1", "changed +e -bd index 4", "changed +cd - index 4",
        "changed + -d index 4"},
       "ec"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one list. The selection is emptied before the mode changes, and the log is
    // cleared afterwards so that this leaves no lines in the case's result.
    list->SelectedIndex(-1);
    list->SelectionMode(c.mode);
    log.clear();
    for (const auto& gesture : c.gestures) TapItem(gesture.index, gesture.held);
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(Names(list->SelectedItems()), c.selected);
    for (int i = 0; i < 5; ++i) {
      auto container = std::dynamic_pointer_cast<ListViewItem>(list->ContainerFromIndex(i));
      ASSERT_TRUE(container);
      // Looking for the item's name inside the expected letters works because the names are
      // single, different letters.
      EXPECT_EQ(container->IsSelected(), c.selected.find(source->GetAt(i).As<std::string>()) != std::string::npos);
    }
  }
}

TEST_F(ListViewTest, ItemClickComesBeforeTheSelection) {
  list->IsItemClickEnabled(true);
  TapItem(2);
  // The click still sees index -1, so it is raised before the tap selects. A second tap on the
  // same item clicks again but changes no selection.
  EXPECT_EQ(log, (std::vector<std::string>{"click c index -1", "changed +c - index 2"}));
  log.clear();
  TapItem(2);
  EXPECT_EQ(log, (std::vector<std::string>{"click c index 2"}));

  log.clear();
  list->IsItemClickEnabled(false);
  TapItem(0);
  EXPECT_EQ(log, (std::vector<std::string>{"changed +a -c index 0"}));
}

TEST_F(ListViewTest, ItemsLeavingTheSourceLeaveTheSelection) {
  list->SelectionMode(ListViewSelectionMode::Multiple);
  TapItem(1);
  TapItem(3);
  log.clear();
  // With b gone, the remaining selected d moves from index 3 to 2, and the event already reports
  // the new place.
  source->RemoveAt(1);
  EXPECT_EQ(log, (std::vector<std::string>{"changed + -b index 2"}));
  log.clear();
  source->RemoveAt(0);
  // Removing the unselected a shifts d again, but the selected items stay the same, so no event is
  // expected.
  EXPECT_TRUE(log.empty());
  source->Clear();
  EXPECT_EQ(log, (std::vector<std::string>{"changed + -d index -1"}));
  EXPECT_TRUE(list->SelectedItems().empty());
}

TEST_F(ListViewTest, SelectedIndexAndItemSelectOnlyThatItem) {
  list->SelectionMode(ListViewSelectionMode::Multiple);
  list->SelectAll();
  log.clear();
  list->SelectedItem(Value(std::string("c")));
  EXPECT_EQ(log, (std::vector<std::string>{"changed + -abde index 2"}));
  log.clear();
  // Index 2 is selected already, and neither "zzz" nor index 7 exists among five items. The three
  // calls together leave one line, in which c goes.
  list->SelectedIndex(2);
  list->SelectedItem(Value(std::string("zzz")));
  list->SelectedIndex(7);
  EXPECT_EQ(log, (std::vector<std::string>{"changed + -c index -1"}));
}

TEST_F(ListViewTest, TheTemplatesScrollViewerRaisesViewChanged) {
  for (int i = 0; i < 20; ++i) source->Add(Value("more " + std::to_string(i)));
  dispatcher->RunUntilIdle();
  auto host = list->ScrollHost();
  ASSERT_TRUE(host);
  // 5 + 20 items at 40 each give 1000.
  EXPECT_EQ(host->ExtentHeight(), 25 * 40);
  int changes = 0;
  host->ViewChanged.add([&](const auto&, const auto&) { ++changes; });
  Input().PointerWheelChanged({1, PointerDeviceType::Mouse, {10, 10}, PointerButton::None}, -120);
  EXPECT_EQ(host->VerticalOffset(), 48);
  EXPECT_EQ(changes, 1);
  dispatcher->RunUntilIdle();
  // The offset and the event come at once, but the containers move with the next layout, so the
  // dispatcher runs first.
  EXPECT_EQ(Bounds(*list->ContainerFromIndex(0)).Y, -48);
}

}  // namespace
