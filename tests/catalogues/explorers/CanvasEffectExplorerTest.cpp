/*
 * Checks the region tiles of the canvas effect explorer, the source photo it picks and the records
 * it hands to the editor. AddStart fills the start resource, LoadAsync chooses the source from it,
 * and a tile or shuffle then hands over that photo with the chosen region. Start records therefore
 * have to be added before the load. Results the tool adds to the recents go back through a
 * separate path as stickers.
 */
#include "catalogues/explorers/CanvasEffectExplorerViewModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ExplorerTesting.h"
#include "platform/storage/AppConfig.h"
#include "tests/support/Pictures.h"

using Lumiva::ViewModels::ItemsExplorers::CanvasEffectExplorerViewModel;
using LumivaPro::Editor::CanvasMatchType;
using LumivaPro::Editor::ResourceItemType;
using StartRecord = Lumiva::EditorStartedContext::ResourceItems::ResourceContext;

namespace {

class CanvasEffectExplorerTest : public Lumiva::Testing::ExplorerTest {
 protected:
  void SetUp() override {
    ExplorerTest::SetUp();
    explorer->ItemSelectedHandler = Recording();
    // AddStart dereferences the start resource, so it must exist before a test adds records.
    explorer->StartResource = std::make_shared<LumivaPro::Editor::GroupResource>();
  }
  std::shared_ptr<StartRecord> AddStart(ResourceItemType kind) {
    auto record = std::make_shared<StartRecord>();
    record->ResourceItemType = kind;
    // The current record count makes the name unique, start-0.png and then start-1.png, which
    // holds because the record is appended afterwards.
    record->ItemVFile = TempFile("start-" + std::to_string(explorer->StartResource->ResourceItems.size()) + ".png",
                                 Lumiva::Testing::Encoded(Lumiva::Testing::Gradient(40, 30), Platform::Imaging::ImageFormat::Png));
    explorer->StartResource->ResourceItems.push_back(record);
    return record;
  }
  // The region each hand-off carried, in order.
  std::vector<float> Regions() const {
    std::vector<float> regions;
    // A tile's region travels in the record's FontSize. Using at(0) makes an empty group throw
    // instead of reading out of bounds.
    for (const auto& group : groups) regions.push_back(group->ResourceItems.at(0)->FontSize);
    return regions;
  }
  template <class Pick>
  void UnderTheIndicator(Pick pick) {
    // Counting from the present value lets one test wrap several picks, each of which must show
    // the indicator exactly once and leave it hidden.
    const auto shown = indicator->TimesShown();
    pick();
    EXPECT_EQ(indicator->TimesShown(), shown + 1);
    EXPECT_FALSE(indicator->IsShown());
  }

  std::shared_ptr<CanvasEffectExplorerViewModel> explorer = std::make_shared<CanvasEffectExplorerViewModel>();
};

TEST_F(CanvasEffectExplorerTest, FiveRegionTilesWhosePicturesComeFromTheSettings) {
  folders.SetEnvironment("LUMIVA_CONFIG_CDN_CANVASEFFECTMOUTHPREVIEW", "https://cdn.example/mouth.jpg");
  Platform::Storage::AppConfig::Reload();
  // Built after the reload so that it sees the new setting; the fixture's own explorer was
  // constructed before it. The tiles are read without a load.
  CanvasEffectExplorerViewModel fresh;
  std::vector<std::string> names;
  std::vector<std::string> urls;
  for (const auto& tile : fresh.CanvasItems()->Items()) {
    names.push_back(tile->Name);
    urls.push_back(tile->Url);
    // The name has just been added, so the size less one is the tile's index: the first tile must
    // have type 0 and "Nose" type 4.
    EXPECT_EQ(static_cast<int>(tile->Type), static_cast<int>(names.size()) - 1);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Half Face Left", "Half Face Right", "Mouth", "Eyes", "Nose"}));
  EXPECT_EQ(urls, (std::vector<std::string>{"", "", "https://cdn.example/mouth.jpg?type=webp&to=min&r=130", "", ""}));
  EXPECT_EQ(fresh.Recents()->Count(), 0u);
  folders.SetEnvironment("LUMIVA_CONFIG_CDN_CANVASEFFECTMOUTHPREVIEW", std::nullopt);
  // The reload after clearing the variable keeps the test's URL out of the configuration that
  // later tests read.
  Platform::Storage::AppConfig::Reload();
}

TEST_F(CanvasEffectExplorerTest, TheRegionStartsAtTheLeftHalfFollowsTheTilesAndTheShuffleRepeatsIt) {
  AddStart(ResourceItemType::Photo);
  // Added second on purpose: the explorer must choose by the StaticPhoto kind and not take the
  // first record.
  const auto photo = AddStart(ResourceItemType::StaticPhoto);
  Await(explorer->LoadAsync());
  EXPECT_EQ(explorer->SourceFile(), photo->ItemVFile);
  UnderTheIndicator([&] { Await(explorer->OnShuffleClick()); });
  UnderTheIndicator([&] { Await(explorer->OnCanvasItemSelected(explorer->CanvasItems()->Items()[3])); });
  UnderTheIndicator([&] { Await(explorer->OnShuffleClick()); });
  Await(explorer->OnCanvasItemSelected(explorer->CanvasItems()->Items()[4]));
  // The first shuffle comes before any pick and uses region 0. Tile 3 gives 3, the shuffle after
  // it repeats 3, and tile 4 gives 4.
  EXPECT_EQ(Regions(), (std::vector<float>{0.0F, 3.0F, 3.0F, 4.0F}));
  for (const auto& group : groups) {
    ASSERT_EQ(group->ResourceItems.size(), 1u);
    const auto& record = *group->ResourceItems[0];
    EXPECT_EQ(record.ItemVFile, photo->ItemVFile);
    EXPECT_EQ(record.LayerItemTitle, "Canvas Effect");
    EXPECT_EQ(record.Type, LumivaPro::Editor::ToolKind::CanvasEffectToolModel);
    EXPECT_EQ(record.ResourceItemType, ResourceItemType::CanvasEffect);
  }
  EXPECT_FALSE(groups[0]->ResourceItems[0]->ResourceGroupId == groups[1]->ResourceItems[0]->ResourceGroupId);
}

TEST_F(CanvasEffectExplorerTest, WithoutAStaticStartPhotoNothingIsHandedAndTheLogSaysSoOnce) {
  AddStart(ResourceItemType::Photo);
  Await(explorer->LoadAsync());
  // Taken after the load, so that entries written by loading do not count towards the one expected
  // from the pick.
  const auto entries = LogEntries();
  // The indicator is shown and hidden even though there is no source photo to hand over.
  UnderTheIndicator([&] { Await(explorer->OnCanvasItemSelected(explorer->CanvasItems()->Items()[1])); });
  EXPECT_TRUE(groups.empty());
  EXPECT_EQ(LogEntries(), entries + 1);
}

TEST_F(CanvasEffectExplorerTest, AResultAddedByTheToolIsHandedBackAsARecentSticker) {
  Await(explorer->LoadAsync());
  auto result = TempFile("result.png", Lumiva::Testing::Encoded(Lumiva::Testing::Gradient(20, 20), Platform::Imaging::ImageFormat::Png));
  // The four numbers come back as the record's Coordinates and 1.5 as its FontSize, so the editor
  // can restore the result as the tool delivered it.
  explorer->AddToRecents(result, {10, 20, 30, 40}, 1.5F);
  ASSERT_EQ(explorer->Recents()->Count(), 1u);
  const auto recent = explorer->Recents()->Items()[0];
  EXPECT_EQ(recent->Url, result->FileFullPath());
  UnderTheIndicator([&] { Await(explorer->OnRecentItemSelected(recent)); });
  ASSERT_EQ(groups.size(), 1u);
  const auto& record = *groups[0]->ResourceItems.at(0);
  EXPECT_EQ(record.ItemVFile, result);
  // One file fills both roles, picture and effect, and both are the object passed in rather than a
  // copy.
  EXPECT_EQ(record.EffectVfile, result);
  ASSERT_NE(record.Coordinates, nullptr);
  EXPECT_EQ(*record.Coordinates, (std::vector<std::int32_t>{10, 20, 30, 40}));
  EXPECT_EQ(record.FontSize, 1.5F);
  EXPECT_EQ(record.LayerItemTitle, "Recent");
  EXPECT_EQ(record.AdditionalInfo, "recent");
  EXPECT_EQ(record.ResourceItemType, ResourceItemType::Sticker);
  EXPECT_EQ(record.Type, LumivaPro::Editor::ToolKind::CanvasEffectToolModel);
}

TEST_F(CanvasEffectExplorerTest, AFailingHandOffReachesTheCallerAfterTheIndicatorIsGone) {
  AddStart(ResourceItemType::StaticPhoto);
  Await(explorer->LoadAsync());
  handlerFailure = "refused";
  // The exception is caught inside the lambda, because otherwise it would skip the indicator
  // checks that follow the pick.
  UnderTheIndicator([&] { EXPECT_ANY_THROW(Await(explorer->OnShuffleClick())); });
}

}  // namespace
