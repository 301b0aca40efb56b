/*
 * Shows the two collage explorer views over real explorers, taps layouts in them and checks the
 * groups handed to ItemSelectedHandler. Started prepares an explorer with a canvas record and a
 * photo record; Layouts finds the inner list of one category in the visual tree; TapLayout taps a
 * row and lets the pick finish. A handed group should carry the tapped layout, and for templates
 * also the photo from the start resource. Further tests show a view repeatedly, hidden, and first
 * without a network, to check that loading, drawing and answering do not pile up or get lost.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ExplorerViewTesting.h"
#include "catalogues/explorers/CollageGridExplorerViewModel.h"
#include "catalogues/explorers/CollageTemplateExplorerViewModel.h"
#include "editor/document/ResourceContext.h"
#include "pages/Views/ElementExplorers/CollageGridExplorerView.h"
#include "pages/Views/ElementExplorers/CollageItemControlView.h"
#include "pages/Views/ElementExplorers/CollageTemplateExplorerView.h"
#include "platform/net/NetworkInformation.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "tests/support/Pictures.h"

namespace {

using Lumiva::ViewModels::ItemsExplorers::CollageGridExplorerViewModel;
using Lumiva::ViewModels::ItemsExplorers::CollageTemplateExplorerViewModel;
using LumivaPro::Views::ElementExplorers::CollageGridExplorerView;
using LumivaPro::Views::ElementExplorers::CollageItemControlView;
using LumivaPro::Views::ElementExplorers::CollageTemplateExplorerView;

// The first element of class T below `element`, none when there is none.
template <class T>
std::shared_ptr<T> FirstBelow(const Platform::UI::UIElement& element) {
  // Pre-order visits a parent before what it contains, so with nested matches the outermost one is
  // returned.
  for (const auto& below : Platform::UI::VisualTreeHelper::GetDescendants(element, Platform::UI::TreeOrder::PreOrder))
    if (auto found = std::dynamic_pointer_cast<T>(below)) return found;
  return nullptr;
}

// A collage view over the real explorer, started as a collage is: the white canvas, then the
// photo.
class CollageExplorerViewsTest : public Lumiva::Testing::ExplorerViewTest {
 protected:
  CollageExplorerViewsTest() : ExplorerViewTest(Lumiva::Testing::ExplorerPage::Unbounded) {}

 protected:
  template <class Explorer>
  std::shared_ptr<Explorer> Started() {
    auto explorer = std::make_shared<Explorer>();
    // The handler and the start resource are both set before a view gets the explorer, so showing
    // the view already finds them.
    explorer->ItemSelectedHandler = Recording();
    explorer->StartResource = std::make_shared<LumivaPro::Editor::GroupResource>();
    explorer->StartResource->ResourceItems.push_back(
        std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>());
    auto photo = std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>();
    photo->ItemVFile = TempFile("photo.png", Lumiva::Testing::Encoded(Lumiva::Testing::Gradient(40, 30),
                                                                     Platform::Imaging::ImageFormat::Png));
    // The photo has to be the second record: the canvas is at index 0, and the template test reads
    // the photo's file back from index 1.
    explorer->StartResource->ResourceItems.push_back(photo);
    return explorer;
  }
  // The layout list of the category shown at `category`.
  std::shared_ptr<Platform::UI::ListViewBase> Layouts(Platform::UI::ListViewBase& categories, std::size_t category) {
    auto container = categories.ContainerFromIndex(category);
    // A category without a container gives null, so callers assert on the result before they use
    // it.
    return container ? FirstBelow<Platform::UI::ListViewBase>(*container) : nullptr;
  }
  void TapLayout(Platform::UI::ListViewBase& layouts, std::size_t index) {
    // A failed ASSERT ends only this helper, so the tests also check the number of groups
    // afterwards.
    ASSERT_TRUE(TapItem(layouts, index));
    Settle();
  }
};

TEST_F(CollageExplorerViewsTest, ALayoutClickedTwiceHandsTwoGroupsWithItsLayoutAndThePhoto) {
  auto explorer = Started<CollageTemplateExplorerViewModel>();
  auto view = CollageTemplateExplorerView::Create();
  view->ViewModel(explorer);
  Show(view);
  ASSERT_TRUE(explorer->CollageItems());
  ASSERT_EQ(view->ParentListView()->ItemCount(), explorer->CollageItems()->Count());
  // Category 1 and not 0, so that an answer from the first category by mistake would be noticed.
  auto layouts = Layouts(*view->ParentListView(), 1);
  ASSERT_TRUE(layouts);
  const auto& shown = *explorer->CollageItems()->Items()[1]->Details;
  ASSERT_EQ(layouts->ItemCount(), shown.size());
  TapLayout(*layouts, 0);
  TapLayout(*layouts, 0);
  ASSERT_EQ(groups.size(), 2u);
  for (const auto& group : groups) {
    const auto& record = *group->ResourceItems.at(0);
    EXPECT_EQ(record.CollageDetail, shown[0]);
    // The file must come from the photo record of the start resource and not from the canvas
    // record before it.
    EXPECT_EQ(record.ItemVFile, explorer->StartResource->ResourceItems[1]->ItemVFile);
  }
  // The two groups have the same layout and photo, so the group id is what keeps the two clicks
  // apart.
  EXPECT_NE(groups[0]->ResourceItems[0]->ResourceGroupId, groups[1]->ResourceItems[0]->ResourceGroupId);
  EXPECT_TRUE(unhandled.empty());
}

TEST_F(CollageExplorerViewsTest, AViewShownAgainLoadsOnceDrawsEachTileOnceAndAnswersEachClickOnce) {
  auto explorer = Started<CollageTemplateExplorerViewModel>();
  auto view = CollageTemplateExplorerView::Create();
  view->ViewModel(explorer);
  Show(view);
  // Keeping the first result alive means a second load cannot return a different list at the same
  // address.
  const auto categories = explorer->CollageItems();
  Reload(view);
  Reload(view);
  EXPECT_EQ(explorer->CollageItems(), categories) << "loaded once across showings";
  auto layouts = Layouts(*view->ParentListView(), 0);
  ASSERT_TRUE(layouts);
  auto tile = FirstBelow<CollageItemControlView>(*layouts);
  ASSERT_TRUE(tile);
  // A tile is loaded again at each showing; drawing without clearing would leave three children
  // after the first showing and two reloads.
  EXPECT_EQ(tile->MainGrid()->Children().Size(), 1u) << "one drawing after two reloads";
  EXPECT_EQ(tile->CollageDetail(), (*categories->Items()[0]->Details)[0]);
  TapLayout(*layouts, 1);
  EXPECT_EQ(groups.size(), 1u);
  // Hidden, it answers nothing.
  Hide();
  // The list is still held by the test, but its view is off screen. Whether the tap lands is not
  // checked; what counts is that no second group arrives.
  TapItem(*layouts, 1);
  Settle();
  EXPECT_EQ(groups.size(), 1u);
}

TEST_F(CollageExplorerViewsTest, AViewFirstShownOfflineListsWhenShownAgainOnline) {
  // The network is switched off before the explorer is made, so its first load already finds no
  // connection.
  Platform::Net::NetworkInformation::SetOverride(Platform::Net::NetworkConnectivityLevel::None);
  auto explorer = Started<CollageTemplateExplorerViewModel>();
  auto view = CollageTemplateExplorerView::Create();
  view->ViewModel(explorer);
  Show(view);
  EXPECT_EQ(view->ParentListView()->ItemCount(), 0u);
  Platform::Net::NetworkInformation::SetOverride(Platform::Net::NetworkConnectivityLevel::InternetAccess);
  // The view is shown again after the connection returns, and this second showing has to try the
  // load that gave nothing before.
  Reload(view);
  ASSERT_TRUE(explorer->CollageItems());
  EXPECT_EQ(view->ParentListView()->ItemCount(), explorer->CollageItems()->Count());
  // Without this the comparison above would also hold for two empty lists.
  EXPECT_GE(view->ParentListView()->ItemCount(), 1u);
}

TEST_F(CollageExplorerViewsTest, TheGridViewShowsThePackagedGridsAndHandsAClickedOne) {
  auto explorer = Started<CollageGridExplorerViewModel>();
  auto view = CollageGridExplorerView::Create();
  view->ViewModel(explorer);
  Show(view);
  // The grids arrive some time after the view is shown, so the test waits up to ten seconds for
  // the first of them. If they do not come, the item count asserted below stops the test.
  dispatcher->RunUntil([&] { return explorer->CollageItems() && explorer->CollageItems()->Count() > 0; },
                       std::chrono::seconds(10));
  Settle();
  window->UpdateLayout();
  ASSERT_GE(view->ParentListView()->ItemCount(), 1u);
  // The count was asserted to be at least 1; at 0 this unsigned subtraction would wrap round to a
  // huge index.
  const auto last = view->ParentListView()->ItemCount() - 1;
  auto layouts = Layouts(*view->ParentListView(), last);
  ASSERT_TRUE(layouts);
  ASSERT_GE(layouts->ItemCount(), 1u);
  TapLayout(*layouts, 0);
  ASSERT_EQ(groups.size(), 1u);
  // The same index is used for the shown list and for the explorer's categories, so this also
  // checks that both keep one order.
  EXPECT_EQ(groups[0]->ResourceItems.at(0)->CollageDetail, (*explorer->CollageItems()->Items()[last]->Details)[0]);
}

}  // namespace
