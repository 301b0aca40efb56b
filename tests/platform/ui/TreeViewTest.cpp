/*
 * Checks that a TreeView turns its nodes into a flat list of rows that follows expanding,
 * collapsing and tapping. SetUp builds a small tree and records three of its events in log, in the
 * order they arrive. A test changes a node or a row, runs the dispatcher so that the rows catch
 * up, and then compares Shown and log with what it expects.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/ui/input/InputThresholds.h"
#include "platform/ui/lists/TreeView.h"
#include "tests/platform/ui/UiTest.h"

using namespace Platform::UI;
using Platform::Runtime::Value;

namespace {

class TreeViewTest : public Lumiva::Testing::UiTest {
 protected:
  static std::shared_ptr<TreeViewNode> Node(const std::string& name, std::vector<std::shared_ptr<TreeViewNode>> children = {}) {
    auto node = std::make_shared<TreeViewNode>();
    node->Content(Value(name));
    node->Children() = std::move(children);
    return node;
  }

  void SetUp() override {
    UiTest::SetUp();
    folders = Node("folders", {Node("one"), Node("two", {Node("deep")})});
    tree = std::make_shared<TreeView>();
    tree->RootNodes() = {folders, Node("loose")};
    tree->Expanding.add([this](const auto&, const TreeViewExpandingEventArgs& args) {
      log.push_back("expanding " + args.Node()->Content().As<std::string>());
    });
    tree->Collapsed.add([this](const auto&, const TreeViewCollapsedEventArgs& args) {
      log.push_back("collapsed " + args.Node()->Content().As<std::string>());
    });
    tree->ItemInvoked.add([this](const auto&, const TreeViewItemInvokedEventArgs& args) {
      // The item arrives as a plain Object and must be cast back to a node before its content can
      // be read.
      auto node = std::dynamic_pointer_cast<TreeViewNode>(args.InvokedItem().As<std::shared_ptr<Platform::Runtime::Object>>());
      // The selected index is read while the event runs, which lets a test tell whether invoking
      // comes before selecting.
      log.push_back("invoked " + node->Content().As<std::string>() + " selected " + std::to_string(tree->SelectedIndex()));
    });
    Show(tree);
  }

  // Reads the row containers, not the nodes, so it reports what the list displays. It needs a
  // container for each row, hence the dispatcher runs before it.
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < tree->ItemCount(); ++i) {
      auto container = std::dynamic_pointer_cast<TreeViewItem>(tree->ContainerFromIndex(i));
      names.push_back(container->Content().As<std::string>());
    }
    return names;
  }

  std::shared_ptr<TreeViewNode> folders;
  std::shared_ptr<TreeView> tree;
  std::vector<std::string> log;
};

TEST_F(TreeViewTest, ExpandsAndCollapsesThroughIsExpanded) {
  EXPECT_EQ(Shown(), (std::vector<std::string>{"folders", "loose"}));
  folders->IsExpanded(true);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"folders", "one", "two", "loose"}));
  // Through the container of "two".
  auto two = std::dynamic_pointer_cast<TreeViewItem>(tree->ContainerFromIndex(2));
  two->IsExpanded(true);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"folders", "one", "two", "deep", "loose"}));
  // Expanding through the row also updates the node behind it.
  EXPECT_TRUE(folders->Children()[1]->IsExpanded());
  folders->IsExpanded(false);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"folders", "loose"}));
  // Collapsing "folders" hides the rows of "two" as well, but logs no separate collapse for it.
  EXPECT_EQ(log, (std::vector<std::string>{"expanding folders", "expanding two", "collapsed folders"}));
}

TEST_F(TreeViewTest, ATapInvokesThenSelects) {
  // With dropping and reordering turned on, a press could also begin a drag; a plain tap must
  // still invoke and select.
  tree->AllowDrop(true);
  tree->CanReorderItems(true);
  Tap({10, 60});  // the second row: "loose"
  dispatcher->RunUntilIdle();
  // The -1 shows that nothing was selected yet when the item was invoked.
  EXPECT_EQ(log, (std::vector<std::string>{"invoked loose selected -1"}));
  EXPECT_EQ(tree->SelectedIndex(), 1);
  // Selection stays with the node when rows appear above it.
  folders->IsExpanded(true);
  dispatcher->RunUntilIdle();
  // "one" and "two" appear above "loose", moving it from 1 to 3. "deep" adds no row, since "two"
  // is not expanded.
  EXPECT_EQ(tree->SelectedIndex(), 3);
  EXPECT_TRUE(tree->AllowDrop());
}

}  // namespace
