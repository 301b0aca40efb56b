/*
 * Plays out drags with a simulated pointer, from the press to the drop result, for list items,
 * single elements and tree nodes. A drag begins when a pressed pointer moves past a threshold; the
 * target then says which operation it accepts, and on release the source hears what came of it.
 * The fixtures write these events to a log or a list of results, so a test can check both their
 * order and their absence. Dropping on a foreign target leaves the source's items alone, whereas
 * reordering inside a list or tree changes the collection itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/ObservableCollection.h"
#include "platform/threading/Task.h"
#include "platform/ui/input/DragEventArgs.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/input/InputThresholds.h"
#include "platform/ui/lists/ListViewBase.h"
#include "platform/ui/layout/StackPanel.h"
#include "platform/ui/lists/TreeView.h"
#include "platform/ui/input/VirtualKey.h"
#include "tests/platform/ui/UiTest.h"

using namespace Platform::UI;
using Platform::Runtime::Value;
using Platform::Threading::Task;
using Platform::Threading::TaskCompletionSource;

namespace {

Point Centre(const Rect& bounds) { return {bounds.X + bounds.Width / 2, bounds.Y + bounds.Height / 2}; }

// Puts a space after every item, the last included, which is why the expected strings below end in
// one. The items must hold strings.
std::string Names(const std::vector<Value>& items) {
  std::string names;
  for (const auto& item : items) names += item.As<std::string>() + " ";
  return names;
}

// The operations are flags, so a combination such as Copy and Move matches no case and falls
// through to "several".
const char* OperationName(DataPackageOperation op) {
  switch (op) {
    case DataPackageOperation::None: return "None";
    case DataPackageOperation::Copy: return "Copy";
    case DataPackageOperation::Move: return "Move";
    case DataPackageOperation::Link: return "Link";
  }
  return "several";
}

// A drop target that reads the dragged text only after the test opens `gate`.
Task<void> ReadWhenOpened(DragEventArgs& args, Task<void> gate, std::string& read) {
  // Has to be taken before the first co_await: there the handler returns to the input code, which
  // would otherwise take the drop as finished. From then on the arguments are used through a
  // reference, so they must stay alive until the deferral completes.
  auto deferral = args.GetDeferral();
  co_await gate;
  read = co_await args.DataView()->GetTextAsync();
  // The answer is given after the read and before Complete, since completing is what lets the drag
  // report its result.
  args.AcceptedOperation(DataPackageOperation::Move);
  deferral->Complete();
}

// A list of colours beside a target that takes a colour away, as the palette does.
class DragDropTest : public Lumiva::Testing::UiTest {
 protected:
  // Builds a list of three colours above a 200 by 100 target and lays them out, so that positions
  // can be taken from real bounds.
  void SetUp() override {
    UiTest::SetUp();
    colours = std::make_shared<Platform::Runtime::ObservableCollection<Value>>();
    for (const char* name : {"#ff0000", "#00ff00", "#0000ff"}) colours->Add(Value(std::string(name)));
    list = std::make_shared<ListView>();
    list->Width(200);
    list->ItemsSource(Value(std::static_pointer_cast<Platform::Runtime::Object>(colours)));
    list->CanDragItems(true);
    list->DragItemsStarting.add([this](const auto&, DragItemsStartingEventArgs& args) {
      log.push_back("starting " + Names(args.Items()));
      // With several items no text and no operation are set here. The reorder test, which drags
      // two, adds a handler of its own to ask for the move.
      if (args.Items().size() != 1) return;
      args.Data()->SetText(args.Items().front().As<std::string>());
      args.Data()->RequestedOperation(DataPackageOperation::Move);
    });
    list->DragItemsCompleted.add([this](const auto&, DragItemsCompletedEventArgs& args) {
      log.push_back(std::string("completed ") + Names(args.Items()) + OperationName(args.DropResult()));
    });
    target = Box(200, 100);
    target->AllowDrop(true);
    // Goes over pairs of event member and log name to give both events the same handler. The name
    // is copied into a string that the handler owns.
    for (auto [event, name] : {std::pair{&UIElement::DragEnter, "enter"}, {&UIElement::DragLeave, "leave"}}) {
      ((*target).*event).add([this, name = std::string(name)](const auto&, DragEventArgs&) { log.push_back(name); });
    }
    auto panel = std::make_shared<StackPanel>();
    panel->Children().Append(list);
    panel->Children().Append(target);
    Show(panel);
  }

  // Reads the current layout, so after a change to the items the dispatcher has to run before this
  // gives the new place.
  Point ItemCentre(std::size_t index) const { return Centre(Bounds(*list->ContainerFromIndex(index))); }

  // Presses on `from`, moves past the drag threshold, then over `to`.
  void DragTo(Point from, Point to) {
    // Two moves are needed: the first goes one unit past the threshold and starts the drag, since
    // moving by exactly the threshold does not, and the second brings it over the goal. The button
    // stays down, so the caller can look at the drag before releasing.
    Press(from);
    Move({from.X + InputThresholds::MouseDragThreshold + 1, from.Y});
    Move(to);
  }

  std::shared_ptr<Platform::Runtime::ObservableCollection<Value>> colours;
  std::shared_ptr<ListView> list;
  std::shared_ptr<Border> target;
  std::vector<std::string> log;
};

TEST_F(DragDropTest, AListItemDroppedOnAMoveTargetWaitsForTheTargetsDeferredRead) {
  target->DragEnter.add([](const auto&, DragEventArgs& args) {
    bool text = args.DataView()->Contains(StandardDataFormats::Text);
    // Decides from the formats on offer, without reading the data itself. The glyph and caption
    // set here are read back from the current drag below.
    args.AcceptedOperation(text ? DataPackageOperation::Move : DataPackageOperation::None);
    args.DragUIOverride()->IsGlyphVisible(false);
    args.DragUIOverride()->Caption("Drop item here to remove it from selection");
  });
  std::vector<Point> positions;
  target->DragOver.add([&](const auto&, DragEventArgs& args) { positions.push_back(args.GetPosition(target)); });
  TaskCompletionSource<void> gate;
  std::string read;
  // Keeps the readers' tasks after the Drop handler has returned, while they wait for the gate.
  std::vector<Task<void>> readers;
  target->Drop.add([&](const auto&, DragEventArgs& args) {
    log.push_back("drop");
    readers.push_back(ReadWhenOpened(args, gate.GetTask(), read));
  });

  Point over = Centre(Bounds(*target));
  DragTo(ItemCentre(1), over);
  auto view = Input().CurrentDrag();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->acceptedOperation, DataPackageOperation::Move);
  EXPECT_FALSE(view->glyphVisible);
  EXPECT_EQ(view->caption, "Drop item here to remove it from selection");
  Move({over.X + 10, over.Y + 5});
  // Entering the target raised DragEnter alone; this move inside it gives the first DragOver. The
  // position is relative to the target: its centre is (100, 50), and the move adds (10, 5), giving
  // (110, 55).
  ASSERT_EQ(positions.size(), 1u);
  EXPECT_EQ(positions[0].X, 110);
  EXPECT_EQ(positions[0].Y, 55);

  Release({over.X + 10, over.Y + 5});
  dispatcher->RunUntilIdle();
  // The drag is over for the pointer as soon as it is released, but the list has not heard a
  // result yet: "completed" is missing from the log until the gate opens. A drop that is taken
  // gives no "leave" either.
  EXPECT_FALSE(Input().CurrentDrag());
  EXPECT_EQ(log, (std::vector<std::string>{"starting #00ff00 ", "enter", "drop"}));

  gate.TrySetResult();
  dispatcher->RunUntilIdle();
  EXPECT_EQ(read, "#00ff00");
  EXPECT_EQ(log.back(), "completed #00ff00 Move");
  // A Move result does not remove the item from the source; that is left to the program.
  EXPECT_EQ(colours->Count(), 3u);
}

TEST_F(DragDropTest, ATargetThatAcceptsNothingOrEscapeEndsTheDragWithNone) {
  int drops = 0;
  // Accepts only pictures; the list drags text.
  target->DragEnter.add([](const auto&, DragEventArgs& args) {
    // When the format does not fit, the handler sets nothing, and the accepted operation keeps its
    // starting value, None.
    if (args.DataView()->Contains(StandardDataFormats::Bitmap)) args.AcceptedOperation(DataPackageOperation::Copy);
  });
  target->Drop.add([&](const auto&, DragEventArgs&) { ++drops; });
  Point over = Centre(Bounds(*target));

  DragTo(ItemCentre(0), over);
  EXPECT_EQ(Input().CurrentDrag()->acceptedOperation, DataPackageOperation::None);
  Release(over);
  // Releasing where nothing is accepted counts as leaving: the target gets "leave" in place of a
  // drop, and the source completes with None.
  EXPECT_EQ(log, (std::vector<std::string>{"starting #ff0000 ", "enter", "leave", "completed #ff0000 None"}));

  log.clear();
  int keys = 0;
  // Counts keys that reach the list. Escape is used up by the drag, so the count must stay 0.
  list->KeyDown.add([&](const auto&, KeyRoutedEventArgs&) { ++keys; });
  DragTo(ItemCentre(2), over);
  Input().KeyDown(VirtualKey::Escape);
  Input().KeyUp(VirtualKey::Escape);
  EXPECT_FALSE(Input().CurrentDrag());
  // The button is still down after Escape. Letting go over the target must add neither a drop nor
  // a second "completed".
  Release(over);
  EXPECT_EQ(log, (std::vector<std::string>{"starting #0000ff ", "enter", "leave", "completed #0000ff None"}));
  EXPECT_EQ(drops, 0);
  EXPECT_EQ(keys, 0);
  EXPECT_EQ(Names(colours->Items()), "#ff0000 #00ff00 #0000ff ");
}

TEST_F(DragDropTest, ADragStartsOnlyPastTheThresholdAndCanBeCancelled) {
  int clicks = 0;
  list->IsItemClickEnabled(true);
  list->ItemClick.add([&](const auto&, const ItemClickEventArgs&) { ++clicks; });
  Point from = ItemCentre(0);
  Press(from);
  // Exactly the threshold is not enough to start a drag, so nothing is logged and the release
  // still counts as a click.
  Move({from.X + InputThresholds::MouseDragThreshold, from.Y});
  EXPECT_FALSE(Input().CurrentDrag());
  Release({from.X + InputThresholds::MouseDragThreshold, from.Y});
  EXPECT_TRUE(log.empty());

  // Cancelling comes after the fixture's handler has logged the start, so the log shows "starting"
  // with no "completed" after it, as no drag took place.
  list->DragItemsStarting.add([](const auto&, DragItemsStartingEventArgs& args) { args.Cancel(true); });
  DragTo(from, Centre(Bounds(*target)));
  EXPECT_FALSE(Input().CurrentDrag());
  Release(Centre(Bounds(*target)));
  EXPECT_EQ(log, (std::vector<std::string>{"starting #ff0000 "}));
  // Only the first press, which stayed within the threshold, was a click.
  EXPECT_EQ(clicks, 1);
}

TEST_F(DragDropTest, AnElementDragsItsOwnDataAndHearsTheResultTheSourceAllows) {
  auto source = Box(50, 50);
  source->CanDrag(true);
  // Captured by reference, like `accepted` below, so the later rounds change the answers without
  // new handlers.
  auto allowed = DataPackageOperation::Copy;
  source->DragStarting.add([&](const auto&, DragStartingEventArgs& args) {
    args.Data()->SetText("dragged");
    args.AllowedOperations(allowed);
  });
  std::vector<std::string> results;
  source->DropCompleted.add([&](const auto&, DropCompletedEventArgs& args) { results.push_back(OperationName(args.DropResult())); });
  auto accepted = DataPackageOperation::Copy | DataPackageOperation::Move;
  target->DragOver.add([&](const auto&, DragEventArgs& args) { args.AcceptedOperation(accepted); });
  std::string dropped;
  target->Drop.add([&](const auto&, DragEventArgs& args) { dropped = args.DataView()->GetTextAsync().Result(); });
  auto grid = std::make_shared<Grid>();
  grid->Children().Append(source);
  std::static_pointer_cast<StackPanel>(window->Content())->Children().Append(grid);
  dispatcher->RunUntilIdle();

  Point over = Centre(Bounds(*target));
  Point over2{over.X + 1, over.Y};
  DragTo(Centre(Bounds(*source)), over);
  // The target sets its answer in DragOver, which entering does not raise. This one-unit move
  // inside it is therefore needed before the release, or the accepted operation would still be
  // None.
  Move(over2);
  Release(over2);
  accepted = DataPackageOperation::Move;
  DragTo(Centre(Bounds(*source)), over);
  Move(over2);
  Release(over2);
  allowed = DataPackageOperation::Copy | DataPackageOperation::Move;
  accepted = DataPackageOperation::Move | DataPackageOperation::Copy;
  DragTo(Centre(Bounds(*source)), over);
  Move(over2);
  Release(over2);
  // The result is what both sides permit. Copy allowed against Copy or Move accepted gives Copy;
  // Copy against Move has nothing in common and gives None; when both sides permit both, Copy wins
  // over Move.
  EXPECT_EQ(results, (std::vector<std::string>{"Copy", "None", "Copy"}));
  EXPECT_EQ(dropped, "dragged");
}

TEST_F(DragDropTest, ReorderingAListMovesTheItemsInItsSource) {
  list->AllowDrop(true);
  list->CanReorderItems(true);
  // Dragging downwards puts the item after the one it is dropped on: red goes from the first place
  // to the last, and green and blue move up.
  DragTo(ItemCentre(0), ItemCentre(2));
  EXPECT_EQ(Input().CurrentDrag()->acceptedOperation, DataPackageOperation::Move);
  Release(ItemCentre(2));
  EXPECT_EQ(Names(colours->Items()), "#00ff00 #0000ff #ff0000 ");
  EXPECT_EQ(log.back(), "completed #ff0000 Move");
  dispatcher->RunUntilIdle();

  // Two selected items move together, in list order, to where the first lands.
  list->SelectionMode(ListViewSelectionMode::Multiple);
  // The list now reads green, blue, red. Red is tapped before blue, so the expected order, blue
  // then red, shows that list order counts and not the order of selection.
  Tap(ItemCentre(2));
  Tap(ItemCentre(1));
  dispatcher->RunUntilIdle();
  // The fixture's handler returns early for two items, so the move has to be requested here.
  list->DragItemsStarting.add([](const auto&, DragItemsStartingEventArgs& args) {
    args.Data()->RequestedOperation(DataPackageOperation::Move);
  });
  // Grabbing blue takes red along because both are selected. Dropped upwards on green, the pair
  // lands in front of it.
  DragTo(ItemCentre(1), ItemCentre(0));
  Release(ItemCentre(0));
  EXPECT_EQ(Names(colours->Items()), "#0000ff #ff0000 #00ff00 ");
  EXPECT_EQ(log.back(), "completed #0000ff #ff0000 Move");
}

class TreeDragTest : public Lumiva::Testing::UiTest {
 protected:
  // Nodes are made expanded, so their children have rows that can be pressed and dropped on.
  static std::shared_ptr<TreeViewNode> Node(const std::string& name, std::vector<std::shared_ptr<TreeViewNode>> children = {}) {
    auto node = std::make_shared<TreeViewNode>();
    node->Content(Value(name));
    node->Children() = std::move(children);
    node->IsExpanded(true);
    return node;
  }
  // Writes a node's children in brackets after its name and a space after each node, so the tree
  // built in SetUp reads "folders(one two ) loose ".
  static std::string Tree(const std::vector<std::shared_ptr<TreeViewNode>>& nodes) {
    std::string text;
    for (const auto& node : nodes) {
      text += node->Content().As<std::string>();
      if (node->HasChildren()) text += "(" + Tree(node->Children()) + ")";
      text += " ";
    }
    return text;
  }
  // Counts rows from the top across all levels, so an index stands for another node once the tree
  // has changed.
  Point Row(std::size_t index) { return Centre(Bounds(*tree->ContainerFromIndex(index))); }
  // The goal is a point worked out by the caller before the drag starts, so it refers to the
  // layout of that moment. Running the dispatcher at the end lays out the new order before the
  // next row is looked up.
  void DragRow(std::size_t from, Point to) {
    Point start = Row(from);
    Press(start);
    Move({start.X + InputThresholds::MouseDragThreshold + 1, start.Y});
    Move(to);
    Release(to);
    dispatcher->RunUntilIdle();
  }

  void SetUp() override {
    UiTest::SetUp();
    tree = std::make_shared<TreeView>();
    tree->Height(400);
    tree->RootNodes() = {Node("folders", {Node("one"), Node("two")}), Node("loose")};
    tree->DragItemsCompleted.add([this](const auto&, DragItemsCompletedEventArgs& args) {
      results.push_back(OperationName(args.DropResult()));
    });
    Show(tree);
  }

  std::shared_ptr<TreeView> tree;
  std::vector<std::string> results;
};

TEST_F(TreeDragTest, NodesAreReorderedAmongTheirNewSiblings) {
  // Rows: folders, one, two, loose.
  DragRow(3, Row(1));
  // Moving up, the node takes the target's place and also its parent: "loose" was a root and lands
  // in front of "one" inside "folders".
  EXPECT_EQ(Tree(tree->RootNodes()), "folders(loose one two ) ");
  // Rows: folders, loose, one, two. Down among the same siblings lands after the target.
  DragRow(1, Row(3));
  EXPECT_EQ(Tree(tree->RootNodes()), "folders(one two loose ) ");
  // Onto a root: out among the roots.
  DragRow(1, Row(0));
  // Row 1 is now "one". Its target is a root, so it leaves "folders" and becomes a root in front
  // of it.
  EXPECT_EQ(Tree(tree->RootNodes()), "one folders(two loose ) ");
  EXPECT_EQ(results, (std::vector<std::string>{"Move", "Move", "Move"}));
}

TEST_F(TreeDragTest, ANodeCannotBeDroppedInsideItself) {
  // Row 2 is "two", a child of the dragged "folders". Accepting would make the node its own
  // descendant, so the drag completes with None and the tree stays as it was.
  DragRow(0, Row(2));
  EXPECT_EQ(Tree(tree->RootNodes()), "folders(one two ) loose ");
  EXPECT_EQ(results, (std::vector<std::string>{"None"}));
  // The layer list turns the tree's own dragging off.
  tree->CanDragItems(false);
  // The same gesture moved "loose" into "folders" in the test before. With dragging turned off it
  // does not even start a drag, so no further result is added.
  DragRow(3, Row(1));
  EXPECT_EQ(Tree(tree->RootNodes()), "folders(one two ) loose ");
  EXPECT_EQ(results.size(), 1u);
}

}  // namespace
