/*
 * Shows the filter explorer's view in a window and checks two paths: the run that draws the
 * thumbnails, and the hand-over of a clicked filter. The fixture fills the explorer with one
 * category of three effects and binds it to the view, but leaves the showing to the tests, so that
 * each decides whether a run is under way when the view is left. A run starts with UpdateExplorer
 * and proceeds while the test pumps the dispatcher. Picks arrive in the base fixture's groups
 * through the recording handler.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ExplorerViewTesting.h"
#include "catalogues/explorers/LutEffectExplorerViewModel.h"
#include "editor/workspace/LutEffectManager.h"
#include "network/records/EffectSettingsCategory.h"
#include "network/records/EffectSettingsItem.h"
#include "pages/Views/ElementExplorers/LutEffectExplorerView.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "platform/ui/media/Image.h"
#include "platform/ui/media/WriteableBitmapSource.h"
#include "platform/ui/text/TextBlock.h"
#include "tests/support/Pictures.h"

namespace {

using LumivaPro::Network::EffectSettingsCategory;
using LumivaPro::Network::EffectSettingsItem;
using LumivaPro::ViewModels::ItemsExplorers::LutEffectExplorerViewModel;
using LumivaPro::Views::ElementExplorers::LutEffectExplorerView;

// The filter view over the real explorer, with a catalogue of its own: one category of the
// filter-less entry and two filters whose tables map every colour to grey.
class LutEffectExplorerViewTest : public Lumiva::Testing::ExplorerViewTest {
 protected:
  LutEffectExplorerViewTest() : ExplorerViewTest(Lumiva::Testing::ExplorerPage::Unbounded) {}

 protected:
  void SetUp() override {
    ExplorerViewTest::SetUp();
    explorer->SourceFile(TempFile("photo.png", Lumiva::Testing::EncodedGradient(120, 80, Platform::Imaging::ImageFormat::Png)));
    explorer->ItemSelectedHandler = Recording();
    auto categories = std::make_shared<LutEffectExplorerViewModel::CategoryList::element_type>();
    auto category = std::make_shared<EffectSettingsCategory>();
    category->effects = std::make_shared<Platform::Runtime::ObservableCollection<std::shared_ptr<EffectSettingsItem>>>();
    for (const char* name : {"None", "warm", "cool"}) {
      auto effect = std::make_shared<EffectSettingsItem>();
      effect->effect_name = name;
      effect->title = name;
      // A filter's table here is 64 x 4096 x 4 = 1,048,576 bytes, each set to 128. The "None"
      // entry gets no table, which is what sets it apart from the two filters.
      if (std::string(name) != "None") effect->DecodedBuffer.assign(std::size_t{64} * 4096 * 4, 128);
      // The same object goes into the vector and the category, so a test watches through
      // effects[0], [1] and [2] the very "None", "warm" and "cool" that the explorer works on.
      effects.push_back(effect);
      category->effects->Add(effect);
    }
    categories->Add(category);
    explorer->LutEffectCategory(categories);
    view = LutEffectExplorerView::Create();
    view->ViewModel(explorer);
  }
  // Finds the tiles' list of the only category by walking its container. Pre-order meets a parent
  // before its children, so the first hit is the outermost list and not one nested inside a tile.
  // The result is null while the container does not exist or holds no list, so callers assert it
  // first.
  std::shared_ptr<Platform::UI::ListViewBase> Filters() const {
    auto container = view->ParentListView()->ContainerFromIndex(0);
    if (!container) return nullptr;
    for (const auto& below : Platform::UI::VisualTreeHelper::GetDescendants(*container, Platform::UI::TreeOrder::PreOrder))
      if (auto list = std::dynamic_pointer_cast<Platform::UI::ListViewBase>(below)) return list;
    return nullptr;
  }

  std::vector<std::shared_ptr<EffectSettingsItem>> effects;
  std::shared_ptr<LutEffectExplorerViewModel> explorer =
      std::make_shared<LutEffectExplorerViewModel>(LumivaPro::Editor::LutEffectManager::Create());
  std::shared_ptr<LutEffectExplorerView> view;
};

TEST_F(LutEffectExplorerViewTest, LeavingTheViewMidRunCancelsTheThumbnails) {
  Show(view);
  // The person leaves as the first filter's thumbnail appears.
  bool left = false;
  effects[1]->PropertyChanged().add([this, &left](auto&, const Platform::Runtime::PropertyChangedEventArgs& args) {
    if (args.PropertyName() != "Thumbnail" || left) return;
    // The flag goes up before Hide, so a further thumbnail change on this effect, such as the one
    // of the second run, does not hide the view again.
    left = true;
    Hide();
  });
  auto run = explorer->UpdateExplorer();
  // Held in a local from the moment the run starts, so that the check below looks at this run's
  // cancellation whatever the explorer holds afterwards.
  const auto rendering = explorer->CancellationRendering();
  ASSERT_TRUE(rendering);
  dispatcher->RunUntil([&] { return run.IsCompleted(); }, std::chrono::seconds(10));
  Settle();
  EXPECT_TRUE(rendering->IsCancellationRequested());
  // The run reaches "warm" at index 1, whose thumbnail triggers the leaving, and must stop before
  // "cool" at index 2. One thumbnail present and the next absent shows that the cancellation took
  // effect between the two.
  EXPECT_NE(effects[1]->Thumbnail(), nullptr);
  EXPECT_EQ(effects[2]->Thumbnail(), nullptr) << "no thumbnail after the view was left";
  EXPECT_EQ(LogEntries(), 0u) << "a cancelled run is no fault (logged " << log->records.size() << ", unhandled "
                              << unhandled.size() << ")";
  // Shown again, a new run draws every thumbnail.
  Show(view);
  auto again = explorer->UpdateExplorer();
  dispatcher->RunUntil([&] { return again.IsCompleted(); }, std::chrono::seconds(10));
  for (const auto& effect : effects) EXPECT_NE(effect->Thumbnail(), nullptr);
  // Each tile shows its thumbnail.
  window->UpdateLayout();
  auto filters = Filters();
  ASSERT_TRUE(filters);
  auto tile = filters->ContainerFromIndex(1);
  ASSERT_TRUE(tile);
  std::shared_ptr<Platform::UI::Image> picture;
  // There is no early exit, so the last image in the tile's tree is the one compared.
  for (const auto& below : Platform::UI::VisualTreeHelper::GetDescendants(*tile))
    if (auto image = std::dynamic_pointer_cast<Platform::UI::Image>(below)) picture = image;
  ASSERT_TRUE(picture);
  auto source = std::dynamic_pointer_cast<Platform::UI::WriteableBitmapSource>(picture->Source());
  ASSERT_TRUE(source);
  // Compares pointers: the tile must show the bitmap object the effect holds, not merely equal
  // pixels.
  EXPECT_EQ(source->Bitmap(), effects[1]->Thumbnail());
}

TEST_F(LutEffectExplorerViewTest, AFilterClickedTwiceIsPickedTwiceAndAViewWithoutARunLeavesQuietly) {
  Show(view);
  Reload(view);
  // No test code has called UpdateExplorer here, so leaving and returning in Reload happens with
  // no run to cancel.
  EXPECT_FALSE(explorer->CancellationRendering());
  auto filters = Filters();
  ASSERT_TRUE(filters);
  ASSERT_EQ(filters->ItemCount(), 3u);
  // Reads the first text block under tile 0. A tile without one gives an empty string, so the
  // comparison fails instead of the walk crashing.
  auto title = [&] {
    auto container = filters->ContainerFromIndex(0);
    for (const auto& below : Platform::UI::VisualTreeHelper::GetDescendants(*container))
      if (auto text = std::dynamic_pointer_cast<Platform::UI::TextBlock>(below)) return text->Text();
    return std::string();
  };
  EXPECT_EQ(title(), "None");
  for (std::size_t after : {1u, 2u}) {
    ASSERT_TRUE(TapItem(*filters, 0));
    // Waits for the hand-over and for the indicator to go before the next tap, so the second tap
    // falls on an explorer that has finished the first pick. The expected total is 1 after the
    // first tap and 2 after the second.
    dispatcher->RunUntil([&] { return groups.size() >= after && !indicator->IsShown(); }, std::chrono::seconds(10));
    Settle();
  }
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[1]->ResourceItems.at(0)->AdditionalInfo, "None");
}

}  // namespace
