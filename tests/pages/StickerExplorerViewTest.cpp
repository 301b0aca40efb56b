/*
 * Checks that a sticker picked in the sticker explorer, whether found by search, recent, from the
 * shop or set through the user stickers view, reaches the selection handler once. The fixture
 * answers the search and shop requests, connects view model and view, and waits until the first
 * search shows its two stickers. From there the tests pick or search, wait for the selection to
 * clear or for a further request, and compare the recorded groups, system ids and queries.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ExplorerViewTesting.h"
#include "catalogues/explorers/StickerExplorerViewModel.h"
#include "catalogues/shop/ShopManager.h"
#include "catalogues/shop/ShopPackageSource.h"
#include "foundation/io/VFile.h"
#include "network/records/StickerItemModel.h"
#include "pages/Views/ElementExplorers/StickerExplorerView.h"
#include "pages/Views/ShopViewControl.h"
#include "shell/controls/SearchTextBox.h"
#include "tests/support/Pictures.h"

namespace {

using Lumiva::ViewModels::ItemsExplorers::StickerExplorerViewModel;
using LumivaPro::Views::ShopViewControl;
using LumivaPro::Views::ElementExplorers::StickerExplorerView;

constexpr const char kStickerSearchPath[] = "/stickers/mixed/freetoedit/search.json";

// The sticker view over a fake backend: Discover finds two stickers, the shop has one sticker
// package, and the real shop manager stands behind the explorer.
class StickerExplorerViewTest : public Lumiva::Testing::ExplorerViewTest {
 protected:
  void SetUp() override {
    ExplorerViewTest::SetUp();
    const auto png = Lumiva::Testing::Encoded(Lumiva::Testing::Gradient(16, 16), Platform::Imaging::ImageFormat::Png);
    // The four pictures are the same bytes, so the tests tell stickers apart by address alone.
    for (const char* path : {"/s1.png", "/s2.png", "/spack/a.png", "/spack/a_p.png"}) AnswerBytes(path, png, "image/png");
    Answer(kStickerSearchPath, R"({"status":"success","response":[{"id":"s1","url":")" + Url("/s1.png") +
                                   R"("},{"id":"s2","url":")" + Url("/s2.png") + R"("}],"metadata":{"next_page":null}})");
    Answer("/shop/categories/stickers",
           R"({"status":"success","response":[{"type":"stickers","shop_item_uid":"spack","name":"Shop stickers",)"
           R"("items":[{"id":"a","url":")" + Url("/spack/a.png") + R"(","preview_url":")" + Url("/spack/a_p.png") + R"("}]}]})");
    Lumiva::AppManager::IShopPackageSource::Current(
        std::make_shared<Lumiva::AppManager::ShopPackageSource>(std::make_shared<Lumiva::AppManager::ShopManager>()));
    explorer->ItemSelectedHandler = Recording();
    view = StickerExplorerView::Create();
    view->ViewModel(explorer);
    Show(view);
    // The waits follow the nesting: the parent list needs its categories, layout builds its rows,
    // and only then can the Discover list inside row 0 be found and its two results counted.
    // Discovered() may still be null while polling, hence the check before ItemCount.
    dispatcher->RunUntil([&] { return explorer->StickerCategory() != nullptr; }, std::chrono::seconds(10));
    Layout();
    Layout();
    dispatcher->RunUntil([&] { return Discovered() && Discovered()->ItemCount() == 2; }, std::chrono::seconds(10));
    Layout();
  }


  std::shared_ptr<Platform::UI::ListViewBase> Discovered() {
    return PartIn<Platform::UI::ListViewBase>(*view->ParentListview(), 0, "DiscoverStickers");
  }
  // The pick is over once the explorer's SelectedItem is null, so the next one starts from a
  // cleared selection.
  void PickFrom(const Platform::UI::ListViewBase& list, std::size_t index) {
    PickAndWait(list, index, [&] { return explorer->SelectedItem() == nullptr; });
  }


  std::shared_ptr<StickerExplorerViewModel> explorer = std::make_shared<StickerExplorerViewModel>();
  std::shared_ptr<StickerExplorerView> view;
};

TEST_F(StickerExplorerViewTest, EachKindOfStickerIsPickedThroughTheExplorer) {
  ASSERT_EQ(view->ParentListview()->ItemCount(), 2u) << "Discover and the shop's package";
  auto shop = PartIn<ShopViewControl>(*view->ParentListview(), 1);
  ASSERT_TRUE(shop);
  EXPECT_EQ(shop->ToolTypeToDownload(), "Sticker");

  struct Case {
    const char* clicked;
    // Called when its case comes up, not when the table is built, so it sees what the earlier
    // picks changed in the view.
    std::function<std::shared_ptr<Platform::UI::ListViewBase>()> list;
    std::optional<std::string> systemId;  // of the handed-over file
  };
  const Case cases[] = {
      {"a Discover sticker", [&] { return Discovered(); }, Url("/s2.png")},
      {"a recent sticker", [&] { return view->StickersView()->RecentListView(); }, std::nullopt},
      {"a shop item's file", [&] { return InnerList(*shop->ExpandableListView()); }, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clicked);
    auto list = c.list();
    ASSERT_TRUE(list);
    ASSERT_GE(list->ItemCount(), 1u);
    const auto before = groups.size();
    // The last item is picked: with two Discover stickers that is index 1, s2, which is why that
    // case expects /s2.png.
    PickFrom(*list, list->ItemCount() - 1);
    ASSERT_EQ(groups.size(), before + 1);
    ASSERT_TRUE(groups.back()->ResourceItems.at(0)->ItemVFile);
    if (c.systemId) {
      EXPECT_EQ(handedSystemIds.back(), c.systemId);
    }
  }
  // What the user stickers view selects.
  auto own = std::make_shared<LumivaPro::Network::StickerItemModel>();
  own->Url = Url("/s1.png");
  view->StickersView()->SelectedItem(Platform::Runtime::Value(own));
  // Three picks from the table and this one make four groups.
  dispatcher->RunUntil([&] { return groups.size() == 4 && explorer->SelectedItem() == nullptr; }, std::chrono::seconds(10));
  Settle();
  EXPECT_EQ(handedSystemIds.back(), Url("/s1.png"));
  // The folders carry the shop's tool type and the package's shop_item_uid; the marker in them
  // shows that picking the shop sticker left a completed package on disk.
  EXPECT_TRUE(std::filesystem::exists(folders.Local() / "shopresourcesLM" / "Sticker" / "spack" /
                                      Lumiva::AppManager::ShopManager::CompletionMarker));
  EXPECT_TRUE(unhandled.empty());
}

TEST_F(StickerExplorerViewTest, TheSearchBoxAndTheChipsSearchDiscoverAndTheNewStickersShow) {
  auto box = PartIn<Lumiva::UserControls::SearchTextBox>(*view->ParentListview(), 0, "DiscoverSearch");
  ASSERT_TRUE(box);
  box->Text("cats");
  box->SearchRequested(box, Platform::Runtime::EventArgs());
  EXPECT_EQ(explorer->SearchText(), "cats");
  Layout();
  // The counts include the search made when the view was first shown: that is 1, "cats" makes 2,
  // and the chip for all makes 3.
  dispatcher->RunUntil([&] { return QueriesTo(kStickerSearchPath).size() == 2; }, std::chrono::seconds(10));
  EXPECT_NE(QueriesTo(kStickerSearchPath).back().find("q=cats"), std::string::npos);
  auto chips = PartIn<Platform::UI::ListViewBase>(*view->ParentListview(), 0, "DiscoverChips");
  ASSERT_TRUE(chips);
  ASSERT_EQ(chips->ItemCount(), 1u) << "no popular tags: only the chip for all";
  ASSERT_TRUE(TapItem(*chips, 0));
  EXPECT_EQ(explorer->SelectedHashtag(), "All");
  Layout();
  // This wait ends when the request is recorded, which can be before its reply is in the list; the
  // item count is therefore awaited as well.
  dispatcher->RunUntil([&] { return QueriesTo(kStickerSearchPath).size() == 3; }, std::chrono::seconds(10));
  Layout();
  // The stickers found last are those shown, and a click picks one of them.
  dispatcher->RunUntil([&] { return Discovered()->ItemCount() == 2; }, std::chrono::seconds(10));
  PickFrom(*Discovered(), 0);
  EXPECT_EQ(handedSystemIds.back(), Url("/s1.png"));
}

// Reloading must neither replace the categories nor add another selection handler: the view is
// loaded once by SetUp and twice here, so a handler added per load would hand the pick over three
// times instead of once.
TEST_F(StickerExplorerViewTest, AViewShownAgainLoadsOnceAndHandsEachPickOnce) {
  const auto categories = explorer->StickerCategory();
  Reload(view);
  Reload(view);
  Layout();
  EXPECT_EQ(explorer->StickerCategory(), categories);
  dispatcher->RunUntil([&] { return Discovered() && Discovered()->ItemCount() == 2; }, std::chrono::seconds(10));
  PickFrom(*Discovered(), 0);
  EXPECT_EQ(groups.size(), 1u);
}

}  // namespace
