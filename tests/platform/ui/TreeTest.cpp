/*
 * Checks the element tree: who may be whose child, the order in which children are walked and
 * drawn, how a data context passes down, and when elements report being loaded or unloaded. Named
 * builds grids whose names make the expected orders readable. Tests that need a live window call
 * Show, and those that wait for Loaded or Unloaded also run the dispatcher until it is idle,
 * because these events come after the tree change itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/ui/layout/Canvas.h"
#include "platform/ui/core/ContentControl.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/core/RoutedEventArgs.h"
#include "platform/ui/layout/StackPanel.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "tests/platform/ui/UiTest.h"

using namespace Platform::UI;
using Platform::Runtime::Value;

namespace {

class TreeTest : public Lumiva::Testing::UiTest {
 protected:
  static std::shared_ptr<Grid> Named(const std::string& name) {
    auto grid = std::make_shared<Grid>();
    grid->Name(name);
    return grid;
  }

  // The cast assumes that the elements are FrameworkElements, as the grids from Named are; another
  // kind would give a null pointer here.
  static std::vector<std::string> Names(const std::vector<std::shared_ptr<UIElement>>& elements) {
    std::vector<std::string> names;
    for (const auto& element : elements) names.push_back(std::dynamic_pointer_cast<FrameworkElement>(element)->Name());
    return names;
  }
};

TEST_F(TreeTest, ChildrenKeepOneParentAndTheTreeCanBeWalked) {
  auto root = Named("root"), a = Named("a"), b = Named("b"), a1 = Named("a1"), a2 = Named("a2");
  root->Children().Append(a);
  root->Children().Append(b);
  a->Children().Append(a1);
  // Inserted in front of a1, so that the order of children differs from the order in which they
  // were added.
  a->Children().InsertAt(0, a2);

  EXPECT_EQ(VisualTreeHelper::GetChildrenCount(*root), 2u);
  EXPECT_EQ(VisualTreeHelper::GetChild(*a, 0), a2);
  EXPECT_EQ(VisualTreeHelper::GetParent(*a1), a);
  EXPECT_EQ(a1->Parent(), a);
  EXPECT_EQ(VisualTreeHelper::GetParent(*root), nullptr);
  EXPECT_THROW(VisualTreeHelper::GetChild(*a, 2), Platform::Runtime::ArgumentOutOfRangeException);
  // By default children come before their parent, and the starting element itself is left out.
  EXPECT_EQ(Names(VisualTreeHelper::GetDescendants(*root)), (std::vector<std::string>{"a2", "a1", "a", "b"}));
  EXPECT_EQ(Names(VisualTreeHelper::GetDescendants(*root, TreeOrder::PreOrder)),
            (std::vector<std::string>{"a", "a2", "a1", "b"}));
  EXPECT_EQ(root->FindName("a1"), a1);
  EXPECT_EQ(root->FindName("missing"), nullptr);

  // Refusals leave the tree as it was.
  EXPECT_THROW(b->Children().Append(a1), Platform::Runtime::InvalidOperationException);
  // root is an ancestor of a1, so this would close a loop, as would adding a to itself below.
  EXPECT_THROW(a1->Children().Append(root), Platform::Runtime::ArgumentException);
  EXPECT_THROW(a->Children().Append(a), Platform::Runtime::ArgumentException);
  EXPECT_THROW(a->Children().Append(nullptr), Platform::Runtime::ArgumentNullException);
  // a has two children, so 5 lies past the end.
  EXPECT_THROW(a->Children().InsertAt(5, Named("late")), Platform::Runtime::ArgumentOutOfRangeException);
  auto content = std::make_shared<ContentControl>();
  EXPECT_THROW(content->Content(a1), Platform::Runtime::InvalidOperationException);
  // The refused element must not stay behind as content, or a1 would be claimed by two parents.
  EXPECT_TRUE(content->Content().IsEmpty());
  EXPECT_EQ(Names(VisualTreeHelper::GetDescendants(*root)), (std::vector<std::string>{"a2", "a1", "a", "b"}));

  // Moving an element: remove it first, then it may go anywhere.
  EXPECT_TRUE(a->Children().Remove(a1));
  // Removing an element that is no longer there is reported by the result, not by an exception.
  EXPECT_FALSE(a->Children().Remove(a1));
  b->Children().Append(a1);
  // a2 is the one child left, and moving it to the place it already has is accepted.
  a->Children().Move(0, 0);
  EXPECT_EQ(VisualTreeHelper::GetParent(*a1), b);
  // Clearing must also reset the parent of the removed children, or they could not be added
  // elsewhere.
  root->Children().Clear();
  EXPECT_EQ(a->VisualParent(), nullptr);
  EXPECT_EQ(VisualTreeHelper::GetChildrenCount(*root), 0u);
}

TEST_F(TreeTest, PanelsDrawTheirChildrenByZIndexKeepingTheirOrderOtherwise) {
  struct Case {
    std::vector<int> zIndices;  // of children "0", "1", ... in the panel's order
    std::vector<std::string> drawn;
  };
  // Lower indices are drawn first and equal ones keep the panel's order: with {1, 0, 1, 0} the
  // zeros "1" and "3" come first, then "0" and "2".
  const Case cases[] = {
      {{}, {}},
      {{0, 0, 0}, {"0", "1", "2"}},
      {{-1, 0, 4}, {"0", "1", "2"}},
      {{2, 0, 1}, {"1", "2", "0"}},
      {{1, 0, 1, 0}, {"1", "3", "0", "2"}},
  };
  for (const auto& c : cases) {
    auto panel = std::make_shared<Canvas>();
    for (std::size_t i = 0; i < c.zIndices.size(); ++i) {
      auto child = Named(std::to_string(i));
      Canvas::SetZIndex(*child, c.zIndices[i]);
      panel->Children().Append(child);
    }
    auto names = [](const std::vector<UIElement*>& elements) {
      std::vector<std::string> out;
      // The null entry stands for what the list held beforehand and prints as "kept".
      for (auto* element : elements) out.push_back(element ? static_cast<FrameworkElement*>(element)->Name() : "kept");
      return out;
    };
    EXPECT_EQ(names(panel->ChildrenInZOrder()), c.drawn);
    // Added after what the list already held, which stays first.
    std::vector<UIElement*> kept{nullptr};
    panel->AppendChildrenInZOrder(kept);
    auto expected = c.drawn;
    expected.insert(expected.begin(), "kept");
    EXPECT_EQ(names(kept), expected);
  }
}

TEST_F(TreeTest, DataContextFlowsToDescendantsUnlessTheySetTheirOwn) {
  auto root = Named("root"), middle = Named("middle"), leaf = Named("leaf"), own = Named("own");
  root->Children().Append(middle);
  middle->Children().Append(leaf);
  middle->Children().Append(own);
  // Set before any context exists above it, and it still wins when root gets one later.
  own->DataContext(std::string("mine"));
  std::vector<std::string> leafChanges;
  leaf->DataContextChanged.add([&](const auto&, const DataContextChangedEventArgs& args) {
    // The handler also runs for changes that leaf merely inherits, since leaf sets no context
    // itself.
    leafChanges.push_back(args.NewValue().IsEmpty() ? "null" : args.NewValue().As<std::string>());
  });

  root->DataContext(std::string("model"));
  EXPECT_EQ(leaf->DataContext().As<std::string>(), "model");
  EXPECT_EQ(middle->DataContext().As<std::string>(), "model");
  EXPECT_EQ(own->DataContext().As<std::string>(), "mine");

  middle->DataContext(std::string("section"));
  EXPECT_EQ(leaf->DataContext().As<std::string>(), "section");
  middle->DataContext(nullptr);  // an explicit null stops the flow too
  EXPECT_TRUE(leaf->DataContext().IsEmpty());
  // Clearing differs from setting null: the local value is gone, so root's "model" reaches leaf
  // again.
  middle->ClearValue(FrameworkElement::DataContextProperty());
  EXPECT_EQ(leaf->DataContext().As<std::string>(), "model");

  // A subtree moved elsewhere takes its new parent's context; on its own it has none.
  auto other = Named("other");
  other->DataContext(std::string("elsewhere"));
  root->Children().Remove(middle);
  EXPECT_TRUE(leaf->DataContext().IsEmpty());
  other->Children().Append(middle);
  EXPECT_EQ(leaf->DataContext().As<std::string>(), "elsewhere");

  // Window content takes no context from anywhere.
  Show(other);
  EXPECT_EQ(leaf->DataContext().As<std::string>(), "elsewhere");
  // Removing middle gives the second "null" and adding it to other gives "elsewhere". Show adds no
  // entry, because the context stays the same.
  EXPECT_EQ(leafChanges, (std::vector<std::string>{"model", "section", "null", "model", "null", "elsewhere"}));
}

TEST_F(TreeTest, LoadedAndUnloadedFireEachTimeAnElementIsShownOrTakenAway) {
  auto root = Named("root");
  auto panel = Named("panel"), child = Named("child");
  panel->Children().Append(child);
  std::vector<std::string> log;
  for (const auto& shared : {panel, child}) {
    // Handlers hold the element weakly: it owns them.
    auto* element = shared.get();
    element->Loaded.add([&log, element](const auto& sender, const RoutedEventArgs& args) {
      EXPECT_EQ(sender.get(), element);
      EXPECT_EQ(args.OriginalSource().get(), element);
      EXPECT_TRUE(element->IsLoaded());
      // The width is recorded to show that layout is done when Loaded fires; before the layout
      // pass the element would not have its 400 yet.
      log.push_back("loaded " + element->Name() + " " + std::to_string(static_cast<int>(element->ActualWidth())));
    });
    element->Unloaded.add([&log, element](const auto&, const RoutedEventArgs&) {
      EXPECT_FALSE(element->IsLoaded());
      log.push_back("unloaded " + element->Name());
    });
  }
  Show(root);
  root->Children().Append(panel);
  EXPECT_TRUE(log.empty()) << "Loaded waits for the layout pass";
  dispatcher->RunUntilIdle();
  // The parent reports before its child, and unloading below follows the same order.
  EXPECT_EQ(log, (std::vector<std::string>{"loaded panel 400", "loaded child 400"}));

  log.clear();
  root->Children().Remove(panel);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"unloaded panel", "unloaded child"}));

  log.clear();
  root->Children().Append(panel);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"loaded panel 400", "loaded child 400"}));

  // Taken away and put back before layout runs: it never stopped being shown.
  log.clear();
  root->Children().Remove(panel);
  root->Children().Append(panel);
  dispatcher->RunUntilIdle();
  EXPECT_TRUE(log.empty());

  // Taking away the window's content unloads the whole subtree. root goes too but has no handler,
  // so it leaves no entry.
  window->Content(nullptr);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"unloaded panel", "unloaded child"}));
}

TEST_F(TreeTest, TreeChangesFromAnotherThreadAreRefused) {
  auto root = Named("root");
  Show(root);
  std::exception_ptr failure;
  // An exception that leaves a thread's function ends the program, so it is caught there and
  // carried over as an exception_ptr. The join makes it certain that failure is written before it
  // is read.
  std::thread([&] {
    try {
      root->Children().Append(std::make_shared<Grid>());
    } catch (...) {
      failure = std::current_exception();
    }
  }).join();
  ASSERT_TRUE(failure);
  EXPECT_THROW(std::rethrow_exception(failure), Platform::Runtime::InvalidOperationException);
  // The refusal must come before the collection is touched, so nothing was added.
  EXPECT_EQ(root->Children().Size(), 0u);
}

}  // namespace
