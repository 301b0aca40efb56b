/*
 * Checks the canvas size presets, the visibility flag of their tiles and the record a pick hands
 * to the editor. LoadAsync fills the list, Preset finds a tile in it by title, and
 * OnCanvasItemSelected turns the tile into a group that the recording handler keeps. Visibility is
 * independent of loading: it may be changed before the first load and must survive it.
 */
#include "catalogues/explorers/CanvasExplorerViewModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ExplorerTesting.h"
#include "editor/document/CanvasSize.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/ResourceSettings.h"
#include "platform/runtime/Exceptions.h"

using Lumiva::ViewModels::ItemsExplorers::CanvasExplorerViewModel;
using LumivaPro::Editor::CanvasSize;

namespace {

// Gives a test its own explorer wired to the recording handler. Loading is left to the test,
// because one of them checks the state before it.
class CanvasExplorerTest : public Lumiva::Testing::ExplorerTest {
 protected:
  void SetUp() override {
    ExplorerTest::SetUp();
    explorer = std::make_shared<CanvasExplorerViewModel>();
    explorer->ItemSelectedHandler = Recording();
  }
  // Searches by Title, which differs from Name: "Youtube Cover" is the title of YoutubeLandscape.
  // The result is null when nothing matches, which includes a call before the load.
  std::shared_ptr<LumivaPro::Explorers::Item> Preset(const std::string& title) {
    for (const auto& item : explorer->CanvasItems()->Items())
      if (item->Title == title) return item;
    return nullptr;
  }

  std::shared_ptr<CanvasExplorerViewModel> explorer;
};

}  // namespace

TEST_F(CanvasExplorerTest, TheLoadListsTheElevenPresetsInOrder) {
  Await(explorer->LoadAsync());
  std::vector<std::string> shown;
  for (const auto& item : explorer->CanvasItems()->Items()) {
    // The casts drop the decimals, so a size prints as 1080x1080 and not with the trailing zeros
    // to_string gives a floating-point number.
    shown.push_back(item->Name + " " + item->Title + " " + std::to_string(static_cast<int>(item->Width)) + "x" +
                    std::to_string(static_cast<int>(item->Height)));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "InstagramSquare Instagram Post 1080x1080", "InstagramPortrait Instagram Story 1080x1920",
                       "FBSquare Facebook Post 1080x1080", "FBLandscape Facebook Cover 1700x630",
                       "TwitterSquare Twitter Post 1080x1080", "TwitterLandscape Twitter Cover 1500x500",
                       "YoutubeSquare Youtube Post 1080x1080", "YoutubeLandscape Youtube Cover 2560x1440",
                       "PinterestSquare Pinterest Post 1080x1080", "PinterestPortrait Pinterest Story 1000x2100",
                       "PinterestRect Pinterest Profile 1000x1500"}));
}

TEST_F(CanvasExplorerTest, TheTilesShowUntilTheToolHidesThemAndTheLoadLeavesThatAlone) {
  EXPECT_TRUE(explorer->IsItemsVisible());
  Await(explorer->LoadAsync());
  EXPECT_TRUE(explorer->IsItemsVisible());

  // In a collage editor the tool hides them before the explorer's first load.
  auto collage = std::make_shared<CanvasExplorerViewModel>();
  std::vector<std::string> raised;
  collage->PropertyChanged().add([&](const auto&, const Platform::Runtime::PropertyChangedEventArgs& args) {
    raised.push_back(args.PropertyName());
  });
  collage->IsItemsVisible(false);
  // Repeating the same value must raise nothing, which is why one IsItemsVisible is expected
  // below. The load then raises CanvasItems alone and leaves the flag false.
  collage->IsItemsVisible(false);
  Await(collage->LoadAsync());
  EXPECT_FALSE(collage->IsItemsVisible());
  EXPECT_EQ(raised, (std::vector<std::string>{"IsItemsVisible", "CanvasItems"}));
}

TEST_F(CanvasExplorerTest, APickHandsTheCanvasToolItsSizeAlone) {
  Await(explorer->LoadAsync());
  struct Case {
    const char* name;
    std::shared_ptr<LumivaPro::Explorers::Item> item;
    CanvasSize size;
  };
  // The presets do not include the tile for the photo's own size, so it is built by hand and
  // recognised by its name. It has no size set, and the record is expected to carry 0 by 0.
  auto source = std::make_shared<LumivaPro::Explorers::Item>();
  source->Name = CanvasExplorerViewModel::SourceName;
  // The presets are looked up while this table is built, so the load has to come first or the
  // items would be null.
  const Case cases[] = {{"the photo's size", source, CanvasSize(0, 0)},
                        {"a cover", Preset("Youtube Cover"), CanvasSize(2560, 1440)},
                        {"a story", Preset("Pinterest Story"), CanvasSize(1000, 2100)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The handler keeps adding to the groups, so they are emptied before each pick for the size
    // check to mean one hand-off per pick.
    groups.clear();
    Await(explorer->OnCanvasItemSelected(c.item));
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0]->ResourceItems.size(), 1u);
    const auto& record = *groups[0]->ResourceItems[0];
    EXPECT_EQ(record.Type, LumivaPro::Editor::ToolKind::CanvasToolModel);
    EXPECT_EQ(record.ResourceItemType, LumivaPro::Editor::ResourceItemType::Canvas);
    EXPECT_EQ(record.ItemVFile, nullptr);
    ASSERT_NE(record.ResourceInitialSettings, nullptr);
    // Exactly one setting is allowed, so an extra value sent to the canvas tool fails here even
    // when the size is right.
    ASSERT_EQ(record.ResourceInitialSettings->Count(), 1u);
    EXPECT_EQ(record.ResourceInitialSettings->Item("Size").As<CanvasSize>(), c.size);
  }
}

TEST_F(CanvasExplorerTest, AFailingHandOffReachesTheCaller) {
  handlerFailure = "The editor refused.";
  // The failure is already armed here, but loading hands nothing over and so completes; the pick
  // is the first call to meet it.
  Await(explorer->LoadAsync());
  EXPECT_THROW(Await(explorer->OnCanvasItemSelected(explorer->CanvasItems()->Items()[0])),
               Platform::Runtime::InvalidOperationException);
}
