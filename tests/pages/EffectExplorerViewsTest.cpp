/*
 * Runs the explorer views over real explorers in a window and checks what a click hands to the
 * editor. A test sets ItemSelectedHandler to Recording, gives the view its explorer, calls Show
 * and taps items; the groups handed over are then compared with the tapped item. Show and Reload
 * alternate layout and queued work, because lists fill after loading and a container must be laid
 * out before it can be tapped. Several tests reload a view to prove that its handlers are neither
 * lost nor doubled. Slower work is waited for with RunUntil and a limit of ten seconds.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ExplorerTesting.h"
#include "catalogues/explorers/CanvasEffectExplorerViewModel.h"
#include "catalogues/shop/FontsShopManager.h"
#include "catalogues/explorers/CanvasExplorerViewModel.h"
#include "catalogues/explorers/ShapeEraseExplorerViewModel.h"
#include "catalogues/explorers/RunOutExplorerViewModel.h"
#include "catalogues/explorers/StyleTransferExplorerViewModel.h"
#include "catalogues/explorers/TextExplorerViewModel.h"
#include "catalogues/models/StyleTransferModel.h"
#include "editor/document/CanvasSize.h"
#include "pages/Views/ElementExplorers/CanvasEffectExplorerView.h"
#include "pages/Views/ElementExplorers/CanvasExplorerView.h"
#include "pages/Views/ElementExplorers/RunoutExplorerView.h"
#include "pages/Views/ElementExplorers/StyleTransferExplorerView.h"
#include "pages/Views/ElementExplorers/TextExplorerView.h"
#include "tests/support/MessageDialogReader.h"
#include "tests/support/Pictures.h"
#include "catalogues/models/Shapes.h"
#include "pages/Views/ElementExplorers/ShapeEraseExplorerView.h"
#include "platform/net/NetworkInformation.h"
#include "platform/ui/layout/StackPanel.h"
#include "tests/support/SourceTree.h"
#include "tests/support/Taps.h"

namespace {

using Lumiva::Models::ExplorerDataModels::Shapes;
using Lumiva::ViewModels::ItemsExplorers::ShapeEraseExplorerViewModel;
using LumivaPro::Views::ElementExplorers::ShapeEraseExplorerView;
using Lumiva::ViewModels::ItemsExplorers::CanvasEffectExplorerViewModel;
using Lumiva::ViewModels::ItemsExplorers::CanvasExplorerViewModel;
using LumivaPro::Editor::CanvasSize;
using LumivaPro::Editor::ResourceItemType;
using LumivaPro::Views::ElementExplorers::CanvasEffectExplorerView;
using LumivaPro::Views::ElementExplorers::CanvasExplorerView;

// An explorer view in the window, over the real explorer and the packaged catalogues, with the
// groups the explorer hands over recorded.
class EffectExplorerViewsTest : public Lumiva::Testing::ExplorerTest {
 protected:
  void SetUp() override {
    ExplorerTest::SetUp();
    // Points the package folder at the source tree's assets before a view can load, so the
    // catalogues come from the packaged files.
    folders.SetEnvironment("LUMIVA_PACKAGE_DIR", Lumiva::Testing::SourcePath("assets").string());
    page = std::make_shared<Platform::UI::StackPanel>();
    window->Content(page);
  }
  void TearDown() override {
    // Takes the view out and lets its unloading run before the base fixture is torn down.
    page->Children().Clear();
    Settle();
    ExplorerTest::TearDown();
  }

  // The first layout starts the view's loading, Settle runs the work that this queued, and the
  // second layout makes containers for the items that arrived. Without the last one TapItem could
  // find no container.
  template <class View>
  void Show(const std::shared_ptr<View>& view) {
    page->Children().Append(view);
    window->UpdateLayout();
    Settle();
    window->UpdateLayout();
  }
  // The layout after the clearing lets the view unload before it is shown again; adding it back at
  // once might pass for no change.
  template <class View>
  void Reload(const std::shared_ptr<View>& view) {
    page->Children().Clear();
    window->UpdateLayout();
    Show(view);
  }
  // A tap a second after the previous one, so that two are never one double tap.
  bool TapItem(Platform::UI::ListViewBase& list, std::size_t index) {
    dispatcher->AdvanceTime(std::chrono::seconds(1));
    // An index without a container gives null, which ends in false instead of a tap on nothing.
    auto container = list.ContainerFromIndex(index);
    return container && Lumiva::Testing::TapCentre(*container);
  }

  std::shared_ptr<Platform::UI::StackPanel> page;
};

TEST_F(EffectExplorerViewsTest, AShapeIsHandedAsItsResourceAStarAndItsIcon) {
  auto explorer = std::make_shared<ShapeEraseExplorerViewModel>();
  explorer->ItemSelectedHandler = Recording();
  auto view = ShapeEraseExplorerView::Create();
  view->ViewModel(explorer);
  Show(view);
  ASSERT_TRUE(explorer->Shapes());
  ASSERT_GE(view->ParentListView()->ItemCount(), 1u) << "the packaged shapes show once loaded";
  const auto first = explorer->Shapes()->Items()[0];
  ASSERT_TRUE(TapItem(*view->ParentListView(), 0));
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->ResourceItems[0]->Text, first->ResourceUrl + "*" + first->IconUrl);

  // A shape without an icon keeps the star.
  auto bare = std::make_shared<Shapes>();
  bare->ResourceUrl = "ms-appx:///Assets/ShapesErase/bare.svg";
  // Inserted at 0, the new shape takes the index that the next tap uses. Its IconUrl was never
  // set, so the handed text ends with the star.
  explorer->Shapes()->Insert(0, bare);
  window->UpdateLayout();
  ASSERT_TRUE(TapItem(*view->ParentListView(), 0));
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[1]->ResourceItems[0]->Text, "ms-appx:///Assets/ShapesErase/bare.svg*");
}

TEST_F(EffectExplorerViewsTest, AViewShownAgainAnswersEachClickOnce) {
  auto explorer = std::make_shared<ShapeEraseExplorerViewModel>();
  explorer->ItemSelectedHandler = Recording();
  auto view = ShapeEraseExplorerView::Create();
  view->ViewModel(explorer);
  Show(view);
  // Kept to compare by pointer later: a second load that built a new collection would show up even
  // with equal items.
  const auto shapes = explorer->Shapes();
  Reload(view);
  Reload(view);
  EXPECT_EQ(explorer->Shapes(), shapes) << "loaded once across showings";
  ASSERT_TRUE(TapItem(*view->ParentListView(), 0));
  // Two reloads make three showings; a handler added at each one would give three groups for one
  // tap.
  EXPECT_EQ(groups.size(), 1u);
  // Hidden, it answers nothing.
  page->Children().Clear();
  window->UpdateLayout();
  // The result is ignored, as a hidden list may offer nothing to tap; what counts is that groups
  // stays at 1.
  TapItem(*view->ParentListView(), 0);
  EXPECT_EQ(groups.size(), 1u);
}

TEST_F(EffectExplorerViewsTest, AnExplorerFirstShownOfflineLoadsWhenShownAgainOnline) {
  // With no connection the first showing leaves the list empty. That must not count as loaded, or
  // the reload below would find the work already done.
  Platform::Net::NetworkInformation::SetOverride(Platform::Net::NetworkConnectivityLevel::None);
  auto explorer = std::make_shared<ShapeEraseExplorerViewModel>();
  auto view = ShapeEraseExplorerView::Create();
  view->ViewModel(explorer);
  Show(view);
  EXPECT_EQ(view->ParentListView()->ItemCount(), 0u);
  Platform::Net::NetworkInformation::SetOverride(Platform::Net::NetworkConnectivityLevel::InternetAccess);
  Reload(view);
  EXPECT_GE(view->ParentListView()->ItemCount(), 1u);
}

// The size each hand-off carried to the canvas tool, in order.
std::vector<CanvasSize> SizesOf(const std::vector<std::shared_ptr<LumivaPro::Editor::GroupResource>>& groups) {
  std::vector<CanvasSize> sizes;
  // The at(0) below throws on a group without items, so an empty hand-off fails the test instead
  // of being skipped.
  for (const auto& group : groups)
    sizes.push_back(group->ResourceItems.at(0)->ResourceInitialSettings->Item("Size").As<CanvasSize>());
  return sizes;
}

TEST_F(EffectExplorerViewsTest, ACanvasClickHandsItsSizeAndTheSourceButtonAZeroSizeWithTheListCleared) {
  auto explorer = std::make_shared<CanvasExplorerViewModel>();
  explorer->ItemSelectedHandler = Recording();
  auto view = CanvasExplorerView::Create();
  view->ViewModel(explorer);
  Show(view);
  ASSERT_GE(view->ParentListView()->ItemCount(), 2u);
  const auto second = explorer->CanvasItems()->Items()[1];
  ASSERT_TRUE(TapItem(*view->ParentListView(), 1));
  Settle();
  // The preset stays selected after its click, which gives the source button something to clear.
  EXPECT_FALSE(view->ParentListView()->SelectedItem().IsEmpty());
  ASSERT_TRUE(Lumiva::Testing::TapCentre(*view->OriginalSizeButton()));
  Settle();
  EXPECT_TRUE(view->ParentListView()->SelectedItem().IsEmpty());
  // Two hand-offs in order: the preset's own size, then 0 × 0 from the source button, which names
  // no size of its own.
  EXPECT_EQ(SizesOf(groups), (std::vector<CanvasSize>{CanvasSize(second->Width, second->Height), CanvasSize(0, 0)}));
  // Hidden by the tool, the list shows no presets.
  explorer->IsItemsVisible(false);
  EXPECT_EQ(view->ParentListView()->Visibility(), Platform::UI::Visibility::Collapsed);
}

TEST_F(EffectExplorerViewsTest, AFailingClickIsLoggedOnceAndShownOnce) {
  handlerFailure = "The editor refused.";
  auto explorer = std::make_shared<CanvasExplorerViewModel>();
  explorer->ItemSelectedHandler = Recording();
  auto view = CanvasExplorerView::Create();
  view->ViewModel(explorer);
  Show(view);
  Lumiva::Testing::MessageDialogReader messages(window);
  // The log may already hold entries, so the test compares with the count before the tap.
  const auto entries = LogEntries();
  ASSERT_TRUE(TapItem(*view->ParentListView(), 0));
  EXPECT_EQ(LogEntries(), entries + 1);
  EXPECT_EQ(messages.Texts().size(), 1u);
  EXPECT_TRUE(unhandled.empty());
  messages.Close();
  Settle();
}

// Gives the explorer a start group with one photo before the view gets its explorer. Nothing is
// shown yet: each test calls Show itself and so decides when loading starts.
class CanvasEffectViewTest : public EffectExplorerViewsTest {
 protected:
  void SetUp() override {
    EffectExplorerViewsTest::SetUp();
    explorer->ItemSelectedHandler = Recording();
    explorer->StartResource = std::make_shared<LumivaPro::Editor::GroupResource>();
    auto record = std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>();
    record->ResourceItemType = ResourceItemType::StaticPhoto;
    // A real encoded 40 × 30 picture in a file, so that code which opens the start photo has
    // something to decode.
    record->ItemVFile = TempFile("start.png", Lumiva::Testing::Encoded(Lumiva::Testing::Gradient(40, 30),
                                                                       Platform::Imaging::ImageFormat::Png));
    explorer->StartResource->ResourceItems.push_back(record);
    view = CanvasEffectExplorerView::Create();
    view->ViewModel(explorer);
  }
  // The face part each hand-off carried, in order.
  std::vector<float> Regions() const {
    std::vector<float> regions;
    // FontSize carries the number of the face part here, not a text size: tapping index 3 gives
    // 3.0.
    for (const auto& group : groups) regions.push_back(group->ResourceItems.at(0)->FontSize);
    return regions;
  }
  // The second's pause keeps this tap apart from an earlier one. A failed ASSERT_TRUE leaves only
  // this helper; the calling test goes on.
  void Shuffle() {
    dispatcher->AdvanceTime(std::chrono::seconds(1));
    ASSERT_TRUE(Lumiva::Testing::TapCentre(*view->Shuffle()));
    Settle();
  }

  std::shared_ptr<CanvasEffectExplorerViewModel> explorer = std::make_shared<CanvasEffectExplorerViewModel>();
  std::shared_ptr<CanvasEffectExplorerView> view;
};

TEST_F(CanvasEffectViewTest, ShuffleWaitsForAFacePartAndAPickClearsTheRecentsSelection) {
  Show(view);
  Shuffle();
  EXPECT_TRUE(groups.empty()) << "no face part picked yet";
  auto recent = std::make_shared<CanvasEffectExplorerViewModel::Item>();
  explorer->Recents()->Add(recent);
  window->UpdateLayout();
  // Selected from code, so that there is a recents selection for the pick in the other list to
  // clear.
  view->ParentListView1()->SelectedItem(Platform::Runtime::Value(recent));
  ASSERT_TRUE(TapItem(*view->ParentListView(), 3));
  Settle();
  EXPECT_TRUE(view->ParentListView1()->SelectedItem().IsEmpty());
  Shuffle();
  // One entry from the pick and one from the shuffle, both with part 3: shuffling keeps the picked
  // part.
  EXPECT_EQ(Regions(), (std::vector<float>{3.0F, 3.0F}));
}

TEST_F(CanvasEffectViewTest, AViewShownAgainStillAnswersClicks) {
  Show(view);
  Reload(view);
  ASSERT_TRUE(TapItem(*view->ParentListView(), 4));
  Settle();
  Shuffle();
  EXPECT_EQ(Regions(), (std::vector<float>{4.0F, 4.0F}));
}

TEST_F(EffectExplorerViewsTest, TheTextViewHandsAStyleOverAndItsTileOpensTheFontPicker) {
  // The reply is set before Show, because the view may ask for the templates as soon as it loads.
  Answer("/templates/tags/text_template_v2", R"({"status":"success","response":[{"id":"t1","preview_url":"p1"}]})");
  auto explorer = std::make_shared<Lumiva::ViewModels::ItemsExplorers::TextExplorerViewModel>();
  explorer->ItemSelectedHandler = Recording();
  auto view = LumivaPro::Views::ElementExplorers::TextExplorerView::Create();
  view->ViewModel(explorer);
  Show(view);
  // The heads can arrive some time after loading, so the test waits for all three before it taps
  // index 1.
  dispatcher->RunUntil([&] { return view->TextHeadLists()->ItemCount() == 3; }, std::chrono::seconds(10));
  window->UpdateLayout();
  ASSERT_TRUE(TapItem(*view->TextHeadLists(), 1));
  dispatcher->RunUntil([&] { return !groups.empty(); }, std::chrono::seconds(10));
  EXPECT_EQ(groups[0]->ResourceItems.at(0)->Text, "Add a subheading");
  // The tile asks for font files; the person cancels.
  dispatcher->AdvanceTime(std::chrono::seconds(1));
  ASSERT_TRUE(Lumiva::Testing::TapCentre(*view->UploadBorder()));
  dispatcher->RunUntil([&] { return chooser->askedTypes.size() == 1; }, std::chrono::seconds(10));
  Settle();
  // Still the one group from the subheading: a cancelled picker hands nothing over.
  EXPECT_EQ(groups.size(), 1u);
  // The font packages below end their one shared catalogue fetch here, not in a later test.
  dispatcher->RunUntil([&] { return !unhandled.empty() || Lumiva::AppManager::FontsShopManager::ShopPackages(); },
                       std::chrono::seconds(10));
  // The packages are static and outlive the test, so they are set back to null for the next one.
  Lumiva::AppManager::FontsShopManager::ShopPackages(nullptr);
}

TEST_F(EffectExplorerViewsTest, TheNoneStyleOpensThePickerAndAnyOtherIsApplied) {
  auto explorer = std::make_shared<Lumiva::ViewModels::ItemsExplorers::StyleTransferExplorerViewModel>();
  explorer->ItemSelectedHandler = Recording();
  explorer->StartResource = std::make_shared<LumivaPro::Editor::GroupResource>();
  auto start = std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>();
  start->ItemVFile = TempFile("start.png", Lumiva::Testing::Encoded(Lumiva::Testing::Gradient(32, 24),
                                                                    Platform::Imaging::ImageFormat::Png));
  explorer->StartResource->ResourceItems.push_back(start);
  auto view = LumivaPro::Views::ElementExplorers::StyleTransferExplorerView::Create();
  view->ViewModel(explorer);
  Show(view);
  ASSERT_GE(view->ParentListView()->ItemCount(), 1u);
  ASSERT_EQ(explorer->StyleTransferEffects()->Items()[0]->Title(), "None");
  // The packaged list holds no presets: one as the server's list would give it.
  auto ink = std::make_shared<Lumiva::Models::ExplorerDataModels::StyleTransferModel>();
  ink->Id = "1";
  ink->Title("Ink");
  ink->Url = "https://img.example/ink.jpg";
  // The new style goes to the end of the list, which is why the last index, read after this
  // addition, is the one tapped for Ink.
  explorer->StyleTransferEffects()->Add(ink);
  window->UpdateLayout();
  ASSERT_TRUE(TapItem(*view->ParentListView(), 0));
  dispatcher->RunUntil([&] { return chooser->askedTypes.size() == 1; }, std::chrono::seconds(10));
  Settle();
  EXPECT_TRUE(groups.empty()) << "the person cancelled the picker";
  const auto last = view->ParentListView()->ItemCount() - 1;
  ASSERT_TRUE(TapItem(*view->ParentListView(), last));
  dispatcher->RunUntil([&] { return !groups.empty(); }, std::chrono::seconds(10));
  EXPECT_EQ(groups[0]->ResourceItems.at(0)->Text, "Ink");
  // The count is still 1 from None, so applying Ink asked for no file.
  EXPECT_EQ(chooser->askedTypes.size(), 1u);
}

TEST_F(EffectExplorerViewsTest, TheRunOutViewShownAgainStillAppliesEachClickOnce) {
  auto explorer = std::make_shared<Lumiva::ViewModels::ItemsExplorers::RunOutExplorerViewModel>();
  explorer->ItemSelectedHandler = Recording();
  explorer->StartResource = std::make_shared<LumivaPro::Editor::GroupResource>();
  auto start = std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>();
  start->ResourceItemType = ResourceItemType::StaticPhoto;
  start->ItemVFile = TempFile("start.png", Lumiva::Testing::Encoded(Lumiva::Testing::Gradient(64, 48),
                                                                    Platform::Imaging::ImageFormat::Png));
  explorer->StartResource->ResourceItems.push_back(start);
  auto view = LumivaPro::Views::ElementExplorers::RunoutExplorerView::Create();
  view->ViewModel(explorer);
  Show(view);
  Reload(view);
  ASSERT_GE(view->ParentListView()->ItemCount(), 5u);
  ASSERT_TRUE(TapItem(*view->ParentListView(), 4));
  dispatcher->RunUntil([&] { return !groups.empty(); }, std::chrono::seconds(10));
  // RunUntil stops at the first group; Settle then lets a second one from a doubled handler arrive
  // before the count is checked.
  Settle();
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->ResourceItems.at(0)->ResourceItemType, ResourceItemType::PixelStretch) << "the radial run-out";
}

}  // namespace
