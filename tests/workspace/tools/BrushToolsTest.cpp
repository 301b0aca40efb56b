/*
 * Checks the brushes, draw and eraser tools against a document, from the numbering of brush layers
 * to pointer strokes. Brush layers are sprites in the document, while the eraser belongs to the
 * host's plugins and is created for the current sprite; the draw and eraser tools share that one
 * eraser and differ in the mode they give it. What a start or a pick does therefore depends on
 * which sprite is current, and on whether the eraser was created before or after the tool started.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WorkspaceTestSupport.h"
#include "editor/document/BrushSpriteViewModel.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/plugins/PhotoEraser.h"
#include "editor/workspace/tools/BrushesToolModel.h"
#include "editor/workspace/tools/DrawToolModel.h"
#include "editor/workspace/tools/EraserToolModel.h"
#include "engine/brushes/EraserRecords.h"
#include "network/records/Stamp.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using Sprite = std::shared_ptr<SpriteViewModelBase>;

namespace {

class BrushToolsTest : public WorkspaceTest {
 protected:
  void SetUp() override {
    WorkspaceTest::SetUp();
    UseWorkspaceTools();
    ImageSpriteViewModel::RegisterKind();
    BrushSpriteViewModel::RegisterKind();
    service->SetUpSwapChainSize(CanvasSize(Width, Height));
    // Resolving works only after UseWorkspaceTools. The casts give null if another type is
    // registered under the kind.
    brushes = std::dynamic_pointer_cast<LumivaPro::Editor::BrushesToolModel>(
        ToolModelBase::Resolve(ToolKind::BrushesToolModel));
    draw = std::dynamic_pointer_cast<DrawToolModel>(ToolModelBase::Resolve(ToolKind::DrawToolModel));
    eraser = std::dynamic_pointer_cast<EraserToolModel>(ToolModelBase::Resolve(ToolKind::EraserToolModel));
  }

  std::shared_ptr<SpritesModel> Document() const { return host->document; }
  // This overload hides the base class's version with four arguments, hence the qualified call.
  Sprite AddPhoto() { return WorkspaceTest::AddPhoto(16, 12, 16, 12); }
  // Keeps document order, so a test can compare the whole list with the layers it expects.
  std::vector<Sprite> BrushLayers() const {
    std::vector<Sprite> layers;
    for (const auto& sprite : *Document()->Sprites())
      if (sprite->SpriteType() == ToolType::Brushes) layers.push_back(sprite);
    return layers;
  }
  static std::string TitleOf(const Sprite& sprite) { return sprite->ResourceContext()->LayerItemTitle.value_or(""); }
  // Makes the current eraser the current photo's and waits until it is ready.
  std::shared_ptr<PhotoEraser> ReadyEraser() {
    // Each call puts a new eraser in place, even for the same sprite, so a pointer from an earlier
    // call no longer refers to the current one. The wait matters because the eraser is read
    // straight afterwards.
    Await(host->plugins->EraserTool()->CreateEraser(Document()->CurrentSprite()));
    return std::dynamic_pointer_cast<PhotoEraser>(host->plugins->EraserTool()->Eraser());
  }
  // One eraser does both jobs: with IsDraw set it paints the photo back, otherwise it erases.
  static bool Paints(const PhotoEraser& eraser) { return eraser.BrushInfo()->IsDraw(); }

  std::shared_ptr<LumivaPro::Editor::BrushesToolModel> brushes;
  std::shared_ptr<DrawToolModel> draw;
  std::shared_ptr<EraserToolModel> eraser;

};

}  // namespace

TEST_F(BrushToolsTest, EachStartMakesANumberedLayerUnlessABrushLayerIsCurrent) {
  AddPhoto();
  Await(brushes->Start(host));
  auto first = Document()->CurrentSprite();
  ASSERT_NE(std::dynamic_pointer_cast<BrushSpriteViewModel>(first), nullptr);
  EXPECT_EQ(TitleOf(first), Lookup("win_brushes") + " 1");
  EXPECT_EQ(first->ResourceContext()->Type, ToolKind::BrushesToolModel);
  EXPECT_EQ(first->ResourceContext()->ResourceItemType, ResourceItemType::Brushes);
  EXPECT_EQ(indicator->TimesShown(), 1);
  EXPECT_FALSE(indicator->IsShown());

  // The brush layer made above is still current, so this start reuses it. The unchanged indicator
  // count shows that no creation was even begun.
  Await(brushes->Start(host));
  EXPECT_EQ(BrushLayers().size(), 1U);
  EXPECT_EQ(indicator->TimesShown(), 1);

  // Adding a photo makes it the current sprite, which is what lets the next start create layer 2.
  AddPhoto();
  Await(brushes->Start(host));
  auto second = Document()->CurrentSprite();
  EXPECT_EQ(TitleOf(second), Lookup("win_brushes") + " 2");
  EXPECT_NE(second->GroupId(), first->GroupId());
  EXPECT_FALSE(indicator->IsShown());
}

TEST_F(BrushToolsTest, LeavingRemovesEveryBrushLayerNothingWasDrawnIn) {
  AddPhoto();
  Await(brushes->Start(host));
  auto drawnIn = Document()->CurrentSprite();
  // Setting the flag by hand takes the place of a real stroke; it is what separates this layer
  // from the two that get removed.
  drawnIn->HasChanges(true);
  AddPhoto();
  Await(brushes->Start(host));
  AddPhoto();
  Await(brushes->Start(host));
  ASSERT_EQ(BrushLayers().size(), 3U);
  Await(brushes->Finish(host));
  EXPECT_EQ(BrushLayers(), std::vector<Sprite>{drawnIn});
  // Three photos and three layers were added; two untouched layers go, which leaves 3 + 1 = 4.
  EXPECT_EQ(Document()->Sprites()->Count(), 4U);
  // Removed layers leave gaps in the numbering.
  Await(brushes->Start(host));
  EXPECT_EQ(TitleOf(Document()->CurrentSprite()), Lookup("win_brushes") + " 4");
}

namespace {

// A pen with one packaged texture.
std::shared_ptr<GroupResource> StampGroup() {
  auto item = std::make_shared<ResourceContext>();
  item->ResourceItemType = ResourceItemType::Brushes;
  item->ResourceGroupId = Platform::Security::Guid::NewGuid();
  item->Stamp = std::make_shared<LumivaPro::Network::Stamp>();
  item->Stamp->ShapeResource = "texture_20";
  item->Stamp->Size = 40;
  item->Stamp->Spacing = 10;
  item->Stamp->Opacity = 100;
  auto group = std::make_shared<GroupResource>();
  group->ResourceItems = {item};
  return group;
}

}  // namespace

// The same kind of pick has two outcomes, decided by the current sprite: over a photo it creates a
// layer, over a brush layer it changes that layer's pen.
TEST_F(BrushToolsTest, AStampRestylesOnlyABrushLayerAndMakesANewLayerOverAPhoto) {
  auto photo = AddPhoto();
  auto overPhoto = StampGroup();
  Await(brushes->OnResourceItemSelected(Document(), overPhoto));
  auto made = std::dynamic_pointer_cast<BrushSpriteViewModel>(Document()->CurrentSprite());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(BrushLayers().size(), 1U);
  EXPECT_EQ(overPhoto->ResourceItems[0]->LayerItemTitle, Lookup("win_brushes") + " 1");
  EXPECT_FALSE(indicator->IsShown());

  Await(brushes->OnResourceItemSelected(Document(), StampGroup()));
  EXPECT_EQ(Document()->CurrentSprite(), made);
  EXPECT_EQ(BrushLayers().size(), 1U);
  // Two picks with one texture each still leave one, so the pen is replaced and not extended.
  EXPECT_EQ(made->Textures().size(), 1U);
}

TEST_F(BrushToolsTest, TheIndicatorIsDismissedWhenTheLayerCannotBeMade) {
  // Removing the factory makes creation fail after the indicator has gone up. SetUp registers the
  // kind again, so the next test is not affected.
  SpriteFactory::Unregister("BrushSpriteViewModel");
  EXPECT_THROW(Await(brushes->Start(host)), std::exception);
  EXPECT_EQ(indicator->TimesShown(), 1);
  EXPECT_FALSE(indicator->IsShown());
  // Being hidden is not enough: the request that opened the indicator must have been closed too.
  EXPECT_EQ(indicator->OpenRequests(), 0U);
}

TEST_F(BrushToolsTest, TheSlidersReachTheCurrentEraserOnlyOnceAStartBoundTheTool) {
  AddPhoto();
  auto current = ReadyEraser();
  ASSERT_NE(current, nullptr);
  // Before a start the value stays in the tool: its slider reads 30 while the eraser keeps its 50.
  eraser->Size(30);
  EXPECT_EQ(eraser->Size(), 30);
  EXPECT_EQ(current->Size(), 50);

  Await(eraser->Start(host));
  EXPECT_EQ(current->Size(), 50) << "a start pushes no slider";
  eraser->Size(20);
  eraser->Hardness(40);
  eraser->Opacity(60);
  EXPECT_EQ(current->Size(), 20);
  EXPECT_EQ(current->Hardness(), 40);
  EXPECT_EQ(current->Opacity(), 60);
  EXPECT_EQ(current->BrushInfo()->BrushWidth(), 20);

  // SetSize goes the other way round from the slider: the eraser changes to 12 and the tool's own
  // value stays at 20.
  eraser->SetSize(12);
  EXPECT_EQ(current->Size(), 12);
  EXPECT_EQ(eraser->Size(), 20);
}

TEST_F(BrushToolsTest, DrawThenEraserFlipsTheOneEraserBetweenPaintingBackAndErasing) {
  auto photo = AddPhoto();
  // Leaves a shape erase with two points on the photo, so that starting the draw tool has
  // something to clear.
  photo->IsShapeErase(true);
  photo->Points(std::make_shared<Platform::Runtime::ObservableCollection<Platform::UI::Point>>(
      std::vector<Platform::UI::Point>{{1, 1}, {2, 2}}));
  auto current = ReadyEraser();
  host->toolBox->SelectedTool(draw);
  Await(draw->Start(host));
  EXPECT_TRUE(Paints(*current));
  EXPECT_FALSE(photo->IsShapeErase());
  EXPECT_TRUE(photo->Points()->Empty());

  host->toolBox->SelectedTool(eraser);
  // The new tool starts before the old one finishes, so the draw tool's Finish must not switch the
  // shared eraser back to painting.
  Await(eraser->Start(host));
  Await(draw->Finish(host));
  EXPECT_EQ(host->plugins->EraserTool()->Eraser(), current);
  EXPECT_FALSE(Paints(*current));
}

TEST_F(BrushToolsTest, TheDrawToolStartedBeforeTheEraserWasReadyPaintsBackOnceItIs) {
  AddPhoto();
  host->toolBox->SelectedTool(draw);
  // No eraser exists yet, so the start has nothing to switch. The mode has to be applied when the
  // eraser appears, which depends on the draw tool being the selected one at that moment.
  Await(draw->Start(host));
  ASSERT_EQ(host->plugins->EraserTool()->Eraser(), nullptr);
  Await(host->plugins->EraserTool()->CreateEraser(Document()->CurrentSprite()));
  auto current = std::dynamic_pointer_cast<PhotoEraser>(host->plugins->EraserTool()->Eraser());
  ASSERT_NE(current, nullptr);
  EXPECT_TRUE(Paints(*current));

  // Once another tool is selected, a new eraser keeps its own mode.
  host->toolBox->SelectedTool(brushes);
  Await(host->plugins->EraserTool()->CreateEraser(Document()->CurrentSprite()));
  auto later = std::dynamic_pointer_cast<PhotoEraser>(host->plugins->EraserTool()->Eraser());
  // If this were the old object, the next check would say nothing about how a new eraser begins.
  ASSERT_NE(later, current);
  EXPECT_FALSE(Paints(*later));
}

TEST_F(BrushToolsTest, PointerInputGoesToTheCurrentEraserAndNowhereWithoutOne) {
  auto photo = AddPhoto();
  // There is no eraser yet, so these calls have no result to compare; they only have to return
  // without failing.
  eraser->OnPointerPressed({}, host);
  eraser->OnPointerMoved({}, host, true);
  eraser->OnPointerReleased({}, host);
  auto current = ReadyEraser();
  photo->IsPointerOnSprite(true);
  // The event arguments are empty: the stroke takes its position from the sprite, which therefore
  // has to be set before each press or move.
  photo->MouseCurrentPointOnThis({4, 4});
  eraser->OnPointerPressed({}, host);
  EXPECT_TRUE(current->InStroke());
  photo->MouseCurrentPointOnThis({8, 6});
  eraser->OnPointerMoved({}, host, true);
  eraser->OnPointerReleased({}, host);
  EXPECT_FALSE(current->InStroke());
}

TEST_F(BrushToolsTest, StrokesReachTheCurrentBrushLayerOnlyOnceItHasAPen) {
  AddPhoto();
  Await(brushes->Start(host));
  auto layer = std::dynamic_pointer_cast<BrushSpriteViewModel>(Document()->CurrentSprite());
  ASSERT_NE(layer, nullptr);
  // The size of 16 by 12 puts both stroke points, (4, 4) and (10, 8), inside the layer.
  layer->Width(16);
  layer->Height(12);
  layer->IsPointerOnSprite(true);
  layer->MouseCurrentPointOnThis({4, 4});
  brushes->OnPointerPressed({}, host);
  brushes->OnPointerReleased({}, host);
  EXPECT_FALSE(layer->HasChanges());

  // The brush layer is current, so this pick gives it a pen and does not add a layer.
  Await(brushes->OnResourceItemSelected(Document(), StampGroup()));
  ASSERT_EQ(Document()->CurrentSprite(), layer);
  brushes->OnPointerPressed({}, host);
  layer->MouseCurrentPointOnThis({10, 8});
  brushes->OnPointerMoved({}, host, true);
  brushes->OnPointerReleased({}, host);
  EXPECT_TRUE(layer->HasChanges());
  Await(brushes->Finish(host));
  // Finish removes layers without changes, so staying in the document proves that the stroke was
  // counted.
  EXPECT_TRUE(Document()->Sprites()->Contains(layer));
}
