/*
 * Tests the layer list: moving a row with the menu commands, dragging rows, and adding a layer.
 * The fixture puts a canvas at the bottom and three photos above it. The order exists twice, as
 * rows in the document's groups and as layer indices in the engine, so the tests compare ListOrder
 * with EngineOrder after a change to see that the two still agree.
 */
#include "editor/workspace/panels/LayerViewModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorTestSupport.h"
#include "editor/document/CanvasSpriteViewModel.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/SpritesGroup.h"
#include "platform/globalization/ApplicationLanguages.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Sprite = std::shared_ptr<SpriteViewModelBase>;

namespace {

class LayerListTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    Initialize();
    auto item = std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>();
    item->ResourceItemType = ResourceItemType::Canvas;
    item->Type = ToolKind::CanvasToolModel;
    item->ResourceGroupId = Platform::Security::Guid::NewGuid();
    item->ItemVFile = std::make_shared<Lumiva::IO::VFile>(
        std::string(CanvasSpriteViewModel::PackagedCanvasFolder) + "/canvas_512x512.png");
    auto group = std::make_shared<GroupResource>();
    group->ResourceItems = {item};
    // The canvas is made before the photos, which places it in the last row.
    Await(host->document->GenerateSprite(group));
    canvas = host->document->Sprites()->Items().back();
    // Each new photo goes on top, so photos[2] is the first row and photos[0] lies directly above
    // the canvas.
    for (int i = 0; i < 3; ++i) photos.push_back(AddPhoto(40, 30, 40, 30));
    layers = editor->LayerViewModel();
  }
  void TearDown() override {
    Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride("");
    EditorTest::TearDown();
  }

  // The rows as sprites, top first.
  std::vector<Sprite> ListOrder() const {
    std::vector<Sprite> sprites;
    for (const auto& group : host->document->SpritesGroups()->Items())
      for (const auto& sprite : group->Sprites()->Items()) sprites.push_back(sprite);
    return sprites;
  }
  // The sprites by their layers' places in the engine, top first.
  std::vector<Sprite> EngineOrder() const {
    // Takes the same sprites as the list and sorts them by falling layer index. A higher index
    // lies nearer the top, so the result can be compared with ListOrder directly.
    auto sprites = ListOrder();
    std::stable_sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) {
      return a->GetDxLayerIndexOnEngine() > b->GetDxLayerIndexOnEngine();
    });
    return sprites;
  }
  std::size_t RowOf(const Sprite& sprite) const {
    const auto& groups = *host->document->SpritesGroups();
    for (std::size_t i = 0; i < groups.Count(); ++i)
      if (groups[i]->Sprites()->Contains(sprite)) return i;
    // A sprite found in no group gives the row count, which is no valid row.
    return groups.Count();
  }

  Sprite canvas;
  std::vector<Sprite> photos;
  std::shared_ptr<LayerViewModel> layers;
};

}  // namespace

TEST_F(LayerListTest, UpAndDownMoveOneRowButNeverPastTheTopOrOntoTheCanvas) {
  // Rows: photo 3, photo 2, photo 1, canvas.
  ASSERT_EQ(ListOrder(), (std::vector<Sprite>{photos[2], photos[1], photos[0], canvas}));
  ASSERT_EQ(EngineOrder(), ListOrder());
  struct Step {
    // Index into photos, counted from 0, so 2 stands for the row called photo 3.
    int photo;
    const char* direction;
    std::vector<int> expected;  // photo numbers from the top, the canvas last
  };
  // The steps build on each other. From 2, 1, 0, moving photo 0 up passes 1 and gives 2, 0, 1;
  // moving it again passes 2 and gives 0, 2, 1; moving photo 2 down gives 0, 1, 2. The first two
  // steps meet the limits and the last an unknown direction, so those change nothing.
  const std::vector<Step> steps = {
      {0, "LayerDown", {2, 1, 0}},  // directly above the canvas
      {2, "LayerUp", {2, 1, 0}},    // the top
      {0, "LayerUp", {2, 0, 1}},
      {0, "LayerUp", {0, 2, 1}},
      {2, "LayerDown", {0, 1, 2}},
      {1, "Sideways", {0, 1, 2}},
  };
  for (const auto& step : steps) {
    host->document->SelectSprite(photos[step.photo]);
    layers->ReorderLayer(step.direction);
    std::vector<Sprite> expected;
    for (const int photo : step.expected) expected.push_back(photos[photo]);
    expected.push_back(canvas);
    EXPECT_EQ(ListOrder(), expected) << step.photo << " " << step.direction;
    // Checked after each step, since the rows can be right while the engine's layers are not.
    EXPECT_EQ(EngineOrder(), ListOrder()) << step.photo << " " << step.direction;
  }
}

TEST_F(LayerListTest, TheCanvasNeverMovesWhateverTheLanguage) {
  // The moves are refused under both languages, so what marks the canvas must not depend on the
  // language.
  for (const char* language : {"en-US", "de-DE"}) {
    Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride(language);
    host->document->SelectSprite(canvas);
    const auto before = ListOrder();
    for (const char* direction : {"LayerUp", "LayerDown"}) {
      layers->ReorderLayer(direction);
      EXPECT_EQ(ListOrder(), before) << language << " " << direction;
      EXPECT_EQ(EngineOrder(), before) << language << " " << direction;
    }
  }
}

TEST_F(LayerListTest, AMultiSpriteGroupIsNotMovedByTheMenu) {
  host->document->AddSpriteToSelection(photos[1], false);
  host->document->AddSpriteToSelection(photos[2], false);
  host->document->MakeGroup();
  host->document->SelectSprite(photos[1]);
  // Guards the point of the test: with a single sprite in the group, the menu would be free to
  // move it.
  ASSERT_GT(host->document->CurrentGroup()->Sprites()->Count(), 1U);
  const auto before = ListOrder();
  layers->ReorderLayer("LayerDown");
  layers->ReorderLayer("LayerUp");
  EXPECT_EQ(ListOrder(), before);
}

TEST_F(LayerListTest, ATwoSpriteGroupDraggedToTheMiddleMovesAllItsLayers) {
  // Rows: photo 4, the group of photos 2 and 3, photo 1, canvas; the group goes to each other row.
  photos.push_back(AddPhoto(40, 30, 40, 30));
  host->document->SelectSprite(photos[1]);
  host->document->AddSpriteToSelection(photos[1], false);
  host->document->AddSpriteToSelection(photos[2], false);
  host->document->MakeGroup();
  auto& groups = *host->document->SpritesGroups();
  // Five sprites in four rows, as two of them share a group.
  ASSERT_EQ(groups.Count(), 4U);
  ASSERT_EQ(EngineOrder(), ListOrder());
  const std::size_t from = RowOf(photos[1]);
  const auto group = groups[from];
  ASSERT_EQ(group->Sprites()->Count(), 2U);
  // The group starts in row 1 and goes to row 2, directly above the canvas, then to the top, then
  // back to the middle.
  for (const std::size_t to : {std::size_t{2}, std::size_t{0}, std::size_t{1}}) {
    // Looked up again on each pass, because the pass before has moved the group.
    const std::size_t at = RowOf(photos[1]);
    // A drag changes the list itself, as a removal and an insertion; DragItemCompleted then brings
    // the engine's layers into line. The target index counts rows after the removal, so it is also
    // the row where the group ends up.
    groups.RemoveAt(at);
    groups.Insert(to, group);
    layers->DragItemCompleted();
    EXPECT_EQ(RowOf(photos[1]), to);
    EXPECT_EQ(EngineOrder(), ListOrder()) << "to row " << to;
  }
}

TEST_F(LayerListTest, ADragOntoOrOfTheLastRowIsPutBack) {
  auto& groups = *host->document->SpritesGroups();
  const auto before = ListOrder();
  // The top photo dragged below the canvas.
  const auto top = groups[0];
  groups.RemoveAt(0);
  // Count is read after the removal: three of the four rows are left, so the photo goes in at
  // index 3, below the canvas.
  groups.Insert(groups.Count(), top);
  layers->DragItemCompleted();
  // The list was already changed by the drag, so refusing it means moving the row back, not merely
  // leaving the engine alone.
  EXPECT_EQ(ListOrder(), before);
  EXPECT_EQ(EngineOrder(), before);
  // The canvas dragged to the top.
  const auto bottom = groups[groups.Count() - 1];
  groups.RemoveAt(groups.Count() - 1);
  groups.Insert(0, bottom);
  layers->DragItemCompleted();
  EXPECT_EQ(ListOrder(), before);
  EXPECT_EQ(EngineOrder(), before);
}

TEST_F(LayerListTest, ANewLayerFromTheDocumentLeavesTheEngineAlone) {
  photos.push_back(AddPhoto(40, 30, 40, 30));
  // No DragItemCompleted is called here: adding the sprite must by itself leave rows and layers in
  // the same order.
  EXPECT_EQ(EngineOrder(), ListOrder());
  EXPECT_EQ(RowOf(photos.back()), 0U);
}
