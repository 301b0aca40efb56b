/*
 * Runs the mask explorer's view against packaged categories, recent masks and a shop package
 * served by the fake backend. ShowNew builds a fresh explorer and view and returns once the three
 * entries are listed: packaged categories at 0 and 1, the shop package at 2. Tests then tap items
 * or the package button and read what was handed over from groups, or what was installed from the
 * package model and the local folder. The shop source must be in place before ShowNew, because the
 * explorer's load lists the package from it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ExplorerViewTesting.h"
#include "catalogues/explorers/MaskExplorerViewModel.h"
#include "catalogues/shop/ShopManager.h"
#include "catalogues/shop/ShopPackageSource.h"
#include "editor/workspace/categories/Category.h"
#include "foundation/io/VFile.h"
#include "pages/Views/ElementExplorers/MaskExplorerView.h"
#include "pages/Views/ShopViewControl.h"
#include "platform/ui/controls/Button.h"
#include "tests/support/Pictures.h"

namespace {

using Lumiva::AppManager::ShopPackageModel;
using Lumiva::ViewModels::ItemsExplorers::MaskExplorerViewModel;
using LumivaPro::Views::ShopViewControl;
using LumivaPro::Views::ElementExplorers::MaskExplorerView;

// The mask view over the packaged mask categories and a fake shop with one mask package, with
// the real shop manager behind the explorer.
class MaskExplorerViewTest : public Lumiva::Testing::ExplorerViewTest {
 protected:
  void SetUp() override {
    ExplorerViewTest::SetUp();
    const auto png = Lumiva::Testing::Encoded(Lumiva::Testing::Gradient(16, 16), Platform::Imaging::ImageFormat::Png);
    // One small picture serves both items and both previews; the tests tell masks apart by path,
    // not by pixels.
    for (const char* path : {"/mpack/a.png", "/mpack/a_p.png", "/mpack/b.png", "/mpack/b_p.png"})
      AnswerBytes(path, png, "image/png");
    // The package's uid, "mpack", is also the name of the folder that the download test looks for
    // on disk.
    Answer("/shop/categories/masks",
           R"({"status":"success","response":[{"type":"masks","shop_item_uid":"mpack","name":"Shop masks","items":[)"
           R"({"id":"a","url":")" + Url("/mpack/a.png") + R"(","preview_url":")" + Url("/mpack/a_p.png") + R"("},)"
           R"({"id":"b","url":")" + Url("/mpack/b.png") + R"(","preview_url":")" + Url("/mpack/b_p.png") + R"("}]}]})");
    Lumiva::AppManager::IShopPackageSource::Current(
        std::make_shared<Lumiva::AppManager::ShopPackageSource>(std::make_shared<Lumiva::AppManager::ShopManager>()));
  }

  // Replaces the explorer member each time, so ShopPackage and PickFrom follow the newest explorer
  // even when a test still holds an older view.
  std::shared_ptr<MaskExplorerView> ShowNew() {
    explorer = std::make_shared<MaskExplorerViewModel>();
    explorer->ItemSelectedHandler = Recording();
    auto view = MaskExplorerView::Create();
    view->ViewModel(explorer);
    Show(view);
    // The recents come last in the explorer's load; the list then asks for its first page.
    dispatcher->RunUntil([&] { return explorer->RecentlyUsedItems() != nullptr; }, std::chrono::seconds(10));
    // One pass may only make the list ask for its page, so a second lays out what has arrived
    // before the count is read.
    Layout();
    Layout();
    EXPECT_EQ(view->ParentListview()->ItemCount(), 3u) << "two packaged categories and the shop's package";
    return view;
  }
  // Reads index 2 of the current explorer's own collection, after the two packaged categories. It
  // is null if the entry there is no shop package.
  std::shared_ptr<ShopPackageModel> ShopPackage() const {
    return std::dynamic_pointer_cast<ShopPackageModel>(explorer->MaskCategory()->Collection()->Items().at(2));
  }
  // A pick counts as finished once the explorer has cleared its selection, which also leaves it
  // ready for the same item to be picked again.
  void PickFrom(const Platform::UI::ListViewBase& list, std::size_t index) {
    PickAndWait(list, index, [&] { return explorer->SelectedItem() == nullptr; });
  }
  // Null when entry 2 is not shown as a shop control, so a caller can assert the list before
  // tapping in it.
  std::shared_ptr<Platform::UI::ListViewBase> ShopList(const MaskExplorerView& view) {
    auto shop = PartIn<ShopViewControl>(*view.ParentListview(), 2);
    return shop ? InnerList(*shop->ExpandableListView()) : nullptr;
  }

  std::shared_ptr<MaskExplorerViewModel> explorer;
};

TEST_F(MaskExplorerViewTest, EachKindOfMaskIsPickedThroughTheExplorer) {
  auto view = ShowNew();
  ASSERT_TRUE(PartIn<ShopViewControl>(*view->ParentListview(), 2)) << "a shop package shows as its shop control";
  EXPECT_EQ(PartIn<ShopViewControl>(*view->ParentListview(), 2)->ToolTypeToDownload(), "Mask");
  auto light = PartIn<LumivaPro::CustomControl::ExpandableListViewV2>(*view->ParentListview(), 0);
  ASSERT_TRUE(light);
  ASSERT_EQ(InnerList(*light)->ItemCount(), 2u);

  struct Case {
    const char* clicked;
    // A function rather than a list, so that each list is looked up at its case's turn. The
    // recents are thus read after the packaged mask has been picked, not when the table is built.
    std::function<std::shared_ptr<Platform::UI::ListViewBase>()> list;
    std::string handedFile;  // the end of the handed-over layer's file
  };
  const Case cases[] = {
      {"a packaged mask", [&] { return InnerList(*light); }, "mask_vignette.png"},
      {"a recent mask", [&] { return view->MaskListView(); }, ".chxx"},
      {"a shop item's file", [&] { return ShopList(*view); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clicked);
    auto list = c.list();
    ASSERT_TRUE(list);
    ASSERT_GE(list->ItemCount(), 1u);
    // Counted before each pick because groups keeps growing over the cases: the first goes from 0
    // to 1, the second from 1 to 2, the third from 2 to 3.
    const auto before = groups.size();
    PickFrom(*list, 0);
    ASSERT_EQ(groups.size(), before + 1);
    const auto& file = groups.back()->ResourceItems.at(0)->ItemVFile;
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->FileFullPath().ends_with(c.handedFile)) << file->FileFullPath();
  }
  EXPECT_TRUE(unhandled.empty());
}

TEST_F(MaskExplorerViewTest, APackageDownloadedHereIsInstalledAtTheExplorersNextLoad) {
  auto view = ShowNew();
  ASSERT_TRUE(ShopPackage()->IsNotInstalled());
  // Picking a single item of the package that is not yet installed is enough to leave the
  // completion marker on disk, as checked below.
  PickFrom(*ShopList(*view), 1);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(folders.Local() / "shopresourcesLM" / "Mask" / "mpack" /
                                      Lumiva::AppManager::ShopManager::CompletionMarker));
  // Takes the first view off the page and lets the layout notice it, so that the second explorer's
  // view is shown alone.
  page->Children().Clear();
  window->UpdateLayout();
  ShowNew();
  // ShowNew has replaced the explorer, so this reads a package model built by the new load. It
  // reports the package as installed because of what is on disk, not because of state left in the
  // old model.
  EXPECT_FALSE(ShopPackage()->IsNotInstalled()) << "listed under the tool name the control downloaded it for";
}

TEST_F(MaskExplorerViewTest, TheSameShopItemClickedTwiceHandsOverTwice) {
  auto view = ShowNew();
  PickFrom(*ShopList(*view), 0);
  PickFrom(*ShopList(*view), 0);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0]->ResourceItems.at(0)->ItemVFile->FileFullPath(), groups[1]->ResourceItems.at(0)->ItemVFile->FileFullPath());
  // The file is the same, but each hand-over gets a group id of its own, so the two picks stay
  // distinct to whoever receives them.
  EXPECT_NE(groups[0]->ResourceItems.at(0)->ResourceGroupId, groups[1]->ResourceItems.at(0)->ResourceGroupId);
}

TEST_F(MaskExplorerViewTest, AViewShownAgainLoadsOnceAndHandsEachPickOnce) {
  auto view = ShowNew();
  const auto categories = explorer->MaskCategory();
  Reload(view);
  Reload(view);
  // The same collection object after two reloads means that the explorer did not load again.
  EXPECT_EQ(explorer->MaskCategory(), categories);
  PickFrom(*ShopList(*view), 0);
  PickFrom(*InnerList(*PartIn<LumivaPro::CustomControl::ExpandableListViewV2>(*view->ParentListview(), 1)), 0);
  // One shop pick and one packaged pick give two groups. A handler attached again at each showing
  // would hand a pick over more than once and raise this number.
  EXPECT_EQ(groups.size(), 2u);
}

}  // namespace

namespace {

TEST_F(MaskExplorerViewTest, ThePackageButtonDownloadsTheWholePackageAndHandsNothingOver) {
  auto view = ShowNew();
  auto container = view->ParentListview()->ContainerFromIndex(2);
  ASSERT_TRUE(container);
  std::shared_ptr<Platform::UI::Button> button;
  // Keeps the last button found in the package's container, since the loop does not stop at the
  // first.
  for (const auto& element : Platform::UI::VisualTreeHelper::GetDescendants(*container))
    if (auto found = std::dynamic_pointer_cast<Platform::UI::Button>(element)) button = found;
  ASSERT_TRUE(button);
  auto shop = PartIn<ShopViewControl>(*view->ParentListview(), 2);
  ASSERT_TRUE(Tap(*button));
  // Waits for both the installed state and the end of the loading display, so the checks below do
  // not run while the control is still finishing.
  dispatcher->RunUntil([&] { return !ShopPackage()->IsNotInstalled() && !shop->IsLoadingVisible(); },
                       std::chrono::seconds(10));
  Settle();
  EXPECT_TRUE(groups.empty());
  EXPECT_TRUE(unhandled.empty());
}

}  // namespace
