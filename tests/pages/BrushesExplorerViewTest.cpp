/*
 * Taps through the brushes explorer view in a test window and checks what comes out at the
 * explorer's ItemSelectedHandler. SetUp joins one explorer to one view; Pick then taps a stamp in
 * a category's inner list and settles, and the tests compare the recorded groups with the
 * explorer's own stamps, the lists' selection and the view's SelectedItem. A test has to show the
 * view before it picks, because the lists are looked up among the shown parts. The groups are kept
 * in hand-off order, so their count shows a pick answered twice and their indexes show which
 * action made which group.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ExplorerViewTesting.h"
#include "catalogues/explorers/BrushesExplorerViewModel.h"
#include "editor/workspace/categories/Category.h"
#include "pages/Views/ElementExplorers/BrushesExplorerView.h"
#include "tests/support/MessageDialogReader.h"

namespace {

using Lumiva::ViewModels::ItemsExplorers::BrushesExplorerViewModel;
using LumivaPro::Network::Stamp;
using LumivaPro::Views::ElementExplorers::BrushesExplorerView;
using Platform::Runtime::Value;

// The brushes view over the packaged drawing and dotted brushes.
class BrushesExplorerViewTest : public Lumiva::Testing::ExplorerViewTest {
 protected:
  void SetUp() override {
    ExplorerViewTest::SetUp();
    explorer->ItemSelectedHandler = Recording();
    view = BrushesExplorerView::Create();
    view->ViewModel(explorer);
    // Subscribed after the view model is set, so that nothing raised by that wiring counts in
    // `reported`.
    view->PropertyChanged().add([this](const auto&, const auto& args) { reported.push_back(args.PropertyName()); });
  }

  // The category list at `index` as shown, with its stamps.
  std::shared_ptr<LumivaPro::CustomControl::ExpandableListViewV2> CategoryList(std::size_t index) {
    return PartIn<LumivaPro::CustomControl::ExpandableListViewV2>(*view->ParentListView(), index);
  }
  std::shared_ptr<Stamp> StampOf(std::size_t category, std::size_t index) {
    return explorer->BrushesCategory()->Items().at(category)->Stamps->Items().at(index);
  }
  // Picks stamp `index` of category `category` by a tap, and lets the pick run.
  void Pick(std::size_t category, std::size_t index) {
    // The list is looked up at each pick and not kept, so a pick also works after the view has
    // replaced its lists. A failed ASSERT leaves only this helper; the calling test runs on.
    auto list = CategoryList(category);
    ASSERT_TRUE(list);
    ASSERT_TRUE(TapItem(*InnerList(*list), index));
    Settle();
  }
  Value ShownSelected(std::size_t category) { return InnerList(*CategoryList(category))->SelectedItem(); }
  std::vector<std::shared_ptr<Stamp>> HandedStamps() const {
    std::vector<std::shared_ptr<Stamp>> stamps;
    // A group is judged by its first record alone. The entry is null for a new brush layer, and
    // at(0) throws if a group came without records.
    for (const auto& group : groups) stamps.push_back(group->ResourceItems.at(0)->Stamp);
    return stamps;
  }

  std::shared_ptr<BrushesExplorerViewModel> explorer = std::make_shared<BrushesExplorerViewModel>();
  std::shared_ptr<BrushesExplorerView> view;
  std::vector<std::string> reported;
};

TEST_F(BrushesExplorerViewTest, OneStampShowsSelectedAcrossTheCategoryListsAndEachPickHandsItOnce) {
  Show(view);
  ASSERT_EQ(view->ParentListView()->ItemCount(), 2u) << "the drawing and dotted brushes, without server settings";
  ASSERT_EQ(InnerList(*CategoryList(0))->ItemCount(), 4u) << "a category shows its first four stamps";
  Pick(0, 1);
  Pick(1, 2);
  EXPECT_EQ(HandedStamps(), (std::vector<std::shared_ptr<Stamp>>{StampOf(0, 1), StampOf(1, 2)}));
  // Each category has its own list with its own selection, so the first list has to be cleared by
  // hand-over between lists, not by the tapped list itself.
  EXPECT_TRUE(ShownSelected(0).IsEmpty()) << "the first list's stamp is no longer shown selected";
  EXPECT_EQ(ShownSelected(1), Value(StampOf(1, 2)));
  EXPECT_EQ(view->SelectedItem(), Value(StampOf(1, 2)));
  EXPECT_EQ(view->CategoryLists().size(), 2u);
  // Two picks give exactly two reports: clearing the first list's selection on the second pick
  // must not add a third.
  EXPECT_EQ(reported, (std::vector<std::string>{"SelectedItem", "SelectedItem"}));
  // Within one list, and the same stamp again: each pick is one hand-off.
  Pick(1, 3);
  // The stamp is already selected here, so this pick brings no change of selection and must still
  // be handed. That makes four groups: (0,1), (1,2), (1,3) and (1,3).
  Pick(1, 3);
  EXPECT_EQ(groups.size(), 4u);
  EXPECT_EQ(HandedStamps().back(), StampOf(1, 3));
  EXPECT_EQ(ShownSelected(1), Value(StampOf(1, 3)));
}

TEST_F(BrushesExplorerViewTest, TheEraserClearsTheShownStampKeepsThePickAndAPickTurnsItOff) {
  Show(view);
  Pick(0, 2);
  ASSERT_TRUE(Tap(*view->EraseButton()));
  Settle();
  EXPECT_EQ(view->EraseButton()->IsChecked(), true);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_NE(groups[1]->ResourceItems.at(0)->Stamp, StampOf(0, 2)) << "the eraser's own stamp";
  EXPECT_TRUE(ShownSelected(0).IsEmpty());
  // The list shows nothing selected while the eraser is on, yet the view still holds the stamp
  // picked before it.
  EXPECT_EQ(view->SelectedItem(), Value(StampOf(0, 2)));
  Pick(1, 0);
  EXPECT_EQ(view->EraseButton()->IsChecked(), false);
  EXPECT_EQ(HandedStamps().back(), StampOf(1, 0));
  // One group each for the pick, the eraser and the second pick. Turning the eraser off through a
  // pick hands nothing of its own.
  EXPECT_EQ(groups.size(), 3u);
}

TEST_F(BrushesExplorerViewTest, TheNewLayerButtonHandsAnEmptyBrushLayer) {
  Show(view);
  ASSERT_TRUE(Tap(*view->AddLayerButton()));
  Settle();
  ASSERT_EQ(groups.size(), 1u);
  // The group still has a record; only its stamp is null, which tells a new layer from a stamp
  // pick.
  EXPECT_EQ(groups[0]->ResourceItems.at(0)->Stamp, nullptr);
}

TEST_F(BrushesExplorerViewTest, ListsMadeAnewAreFoundAtTheNextPick) {
  Show(view);
  Pick(0, 0);
  // The explorer's categories replaced: the view shows new lists, and the old ones are let go.
  auto again = std::make_shared<BrushesExplorerViewModel::CategoryList::element_type>();
  // The new list holds the same category objects, so StampOf finds the same stamps before and
  // after the replacement.
  for (const auto& category : explorer->BrushesCategory()->Items()) again->Add(category);
  explorer->BrushesCategory(again);
  // The replacement lists have to be laid out before the next pick looks for them and taps one.
  Layout();
  Pick(1, 1);
  EXPECT_EQ(HandedStamps(), (std::vector<std::shared_ptr<Stamp>>{StampOf(0, 0), StampOf(1, 1)}));
  EXPECT_EQ(ShownSelected(1), Value(StampOf(1, 1)));
}

TEST_F(BrushesExplorerViewTest, AViewShownAgainLoadsOnceAndAnswersEachPickOnce) {
  Show(view);
  // Holding the list keeps its address from being used again, so the comparison below cannot match
  // a freshly loaded one by chance.
  const auto categories = explorer->BrushesCategory();
  Reload(view);
  Reload(view);
  EXPECT_EQ(explorer->BrushesCategory(), categories);
  Pick(1, 1);
  ASSERT_TRUE(Tap(*view->AddLayerButton()));
  Settle();
  // One group for the stamp and one for the new layer. A handler added again at each of the two
  // reloads would give more.
  EXPECT_EQ(groups.size(), 2u);
}

TEST_F(BrushesExplorerViewTest, AFailingPickIsLoggedOnceAndShownOnce) {
  handlerFailure = "The editor refused.";
  Show(view);
  Lumiva::Testing::MessageDialogReader messages(window);
  // Counted just before the pick, so that entries written while the view was being shown do not
  // matter.
  const auto entries = LogEntries();
  Pick(0, 0);
  EXPECT_EQ(LogEntries(), entries + 1);
  EXPECT_EQ(messages.Texts().size(), 1u);
  EXPECT_TRUE(unhandled.empty());
  // The message is closed and the dispatcher settled here, so that work waiting on the dialog can
  // end before the fixture is torn down.
  messages.Close();
  Settle();
}

}  // namespace
