/*
 * Checks how a photo is fitted into a collage cell, with a 2000 × 1000 photo on a 1000 × 1000
 * board unless a test sets others. The fixture describes a cell by points or by outline text, and
 * the sprite factory turns that into a sprite. Tests then read scale, translation and centre from
 * the sprite's brush info, and sizes and adjustments from its two layers. The expected scales
 * follow one relation: photo pixels over board units, times 1 + zoom / 100. The last tests call
 * the geometry functions directly, without a fixture.
 */
#include "editor/document/CollageFrameSpriteViewModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SpriteTestKind.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/CollageFunctions.h"
#include "engine/brushes/CollageBrushInfo.h"
#include "engine/core/AdjustInfo.h"
#include "engine/core/Brush.h"
#include "engine/core/Layer.h"
#include "platform/globalization/ApplicationLanguages.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/ui/shapes/PathGeometry.h"
#include "shell/AppModel.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/window/Window.h"
#include "tests/support/LoadingIndicatorReader.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using Platform::UI::Point;

namespace {

using Values = std::vector<std::pair<std::string, Platform::Runtime::Value>>;

class CollageFrameTest : public SpriteTest {
 protected:
  // The base set-up runs before the inherited service is used, and the sprite kind is registered
  // before a test can ask the factory for one. The board size is given twice, to the engine and to
  // the static canvas values. A test that wants another board has to change both, as the golden
  // image test does.
  void SetUp() override {
    SpriteTest::SetUp();
    CollageFrameSpriteViewModel::RegisterKind();
    service->SetUpEngine(CanvasSize(1000, 1000));
    CanvasValues::SwapChainActualSize(CanvasSize(1000, 1000));
    wide = WritePicture("Photos/wide.png", Lumiva::Testing::Gradient(2000, 1000));
  }
  // The language override is static and one test switches it to German. GoogleTest runs TearDown
  // after a failed assertion too, so the call belongs here and not at the end of that test.
  void TearDown() override {
    Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride("");
    SpriteTest::TearDown();
  }

  // Points are fractions of the board, so {0.5, 1} lies at (500, 1000) on the default one. The
  // cell gets the wide photo; a test that needs another replaces ItemVFile before it calls Create.
  // The values end up in the initial settings, which are applied while the sprite is being set up.
  std::shared_ptr<ResourceContext> Cell(std::vector<Point> points, Values values = {}) {
    auto resource = std::make_shared<ResourceContext>();
    resource->ResourceItemType = ResourceItemType::Collage;
    resource->ItemVFile = wide;
    resource->LayerItemTitle = "layer_collage";
    resource->CollageFramePath = std::make_shared<std::vector<Point>>(std::move(points));
    resource->ResourceInitialSettings = std::make_shared<ResourceSettings>();
    for (auto& [key, value] : values) resource->ResourceInitialSettings->Item(key, value);
    return resource;
  }
  // Describes the cell by outline text instead of points. Cell leaves a point list that is empty
  // but present, so the pointer is reset to make the points absent and leave SvgPath as the one
  // description of the shape.
  std::shared_ptr<ResourceContext> TextCell(std::string outline, Values values = {}) {
    auto resource = Cell({}, std::move(values));
    resource->CollageFramePath.reset();
    resource->SvgPath = std::move(outline);
    return resource;
  }
  // Waits until the factory has finished, so the sprite comes back already set up. The cast gives
  // null if the factory made another kind of sprite. The tool name decides the sprite's type: the
  // template test passes its own and reads CollageTemplate back.
  std::shared_ptr<CollageFrameSpriteViewModel> Create(const std::shared_ptr<ResourceContext>& resource,
                                                      const std::string& tool = "CollageGridToolModel") {
    return std::dynamic_pointer_cast<CollageFrameSpriteViewModel>(
        Await(SpriteFactory::CreateSprite(resource, common, service, tool)));
  }
  static std::vector<Point> Whole() { return {{0, 0}, {1, 0}, {1, 1}, {0, 1}}; }

  std::shared_ptr<Lumiva::IO::VFile> wide;
};

TEST_F(CollageFrameTest, AWidePhotoCoversTheWholeBoardAtItsBaseScale) {
  auto sprite = Create(Cell(Whole()));
  const auto& info = sprite->CollageBrushInfo();
  ASSERT_TRUE(info);
  // The photo covers the board at factor max(1000 / 2000, 1000 / 1000) = 1, so the height fits
  // exactly and the width overhangs. Scales are photo pixels per board unit: 2000 / 1000 = 2
  // across and 1000 / 1000 = 1 down. Zoom 0 means no enlargement beyond that.
  EXPECT_FLOAT_EQ(info->ScaleY(), 1);
  EXPECT_FLOAT_EQ(info->ScaleX(), 2);
  EXPECT_FLOAT_EQ(sprite->Zoom(), 0);
  EXPECT_FLOAT_EQ(info->TranslationX(), 0);
  EXPECT_FLOAT_EQ(info->TranslationY(), 0);
  // The centre is in photo pixels: half of 2000 × 1000, not half of the board.
  EXPECT_FLOAT_EQ(info->CenterX(), 1000);
  EXPECT_FLOAT_EQ(info->CenterY(), 500);
  EXPECT_FALSE(sprite->IsDeletable());
  // The photo waits unseen below the cell layer, both of the board's size.
  EXPECT_FLOAT_EQ(sprite->DxLayer()->Alpha(), 0);
  const auto& cell = sprite->CellLayer();
  ASSERT_TRUE(cell);
  EXPECT_EQ(service->GetLayerIndexOnEngine(cell), service->GetLayerIndexOnEngine(sprite->DxLayer()) + 1);
  // The cell layer is as large as the board, but its texture keeps the photo's full pixel size, so
  // fitting the photo does not cost resolution.
  EXPECT_FLOAT_EQ(cell->Width(), 1000);
  EXPECT_FLOAT_EQ(cell->TexturePixelWidth(), 2000);
  EXPECT_FLOAT_EQ(cell->TexturePixelHeight(), 1000);
  // Every brush is ended at once, so an idle collage is not drawn again each frame.
  ASSERT_EQ(cell->Brushes().size(), 1U);
  EXPECT_FALSE(cell->Brushes().front()->InProgress());
  ASSERT_TRUE(sprite->FramePath());
  ASSERT_TRUE(sprite->LayerItemModel());
  EXPECT_TRUE(sprite->LayerItemModel()->BannerWb());
}

TEST_F(CollageFrameTest, ZoomScalesTheBaseScales) {
  auto tall = Cell(Whole());
  tall->ItemVFile = WritePicture("Photos/tall.png", Lumiva::Testing::Gradient(2000, 1500));
  auto sprite = Create(tall);
  // 2000 / 1000 and 1500 / 1000. Neither scale is 1, so the zoom has to act on both axes to give
  // the numbers below.
  EXPECT_FLOAT_EQ(sprite->BaseScaleX(), 2);
  EXPECT_FLOAT_EQ(sprite->BaseScaleY(), 1.5F);
  sprite->SetZoom(50);
  // Zoom is a percentage on top of the base: 2 × 1.5 = 3 and 1.5 × 1.5 = 2.25.
  EXPECT_FLOAT_EQ(sprite->CollageBrushInfo()->ScaleX(), 3);
  EXPECT_FLOAT_EQ(sprite->CollageBrushInfo()->ScaleY(), 2.25F);
}

TEST_F(CollageFrameTest, ScaleSvgWritesInvariantNumbersWhateverTheUsersCulture) {
  // German writes a decimal comma. If ScaleSvg followed the user's language, it would misread 0.5
  // and could write commas into the outline.
  Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride("de-DE");
  auto sprite = std::make_shared<CollageFrameSpriteViewModel>(ToolType::CollageGrid, common, service);
  struct Case {
    std::string path, scaled;
  };
  // Text is split at single spaces and numbers are taken in pairs, the first times the width 200
  // and the second times the height 100. The commands C2 and E become C and Z, and each token is
  // followed by a space, hence the one at the end. In the last case "0,5" is no number, which
  // leaves the 1 without a partner, so both stay as they were.
  const std::vector<Case> cases = {
      {"M 0.5 0.25 L 1 1 E", "M 100 25 L 200 100 Z "},
      {"C2 0 0", "C 0 0 "},
      {"M  0.5 0.5", "M  100 50 "},          // an empty token passes through
      {"L 0.5", "L 0.5 "},                   // a number without its partner stays unscaled
      {"L NaN 1 0.25 x", "L NaN 200 25 x "},  // only finite numbers count
      {"0,5 1", "0,5 1 "},
  };
  for (const auto& c : cases) EXPECT_EQ(sprite->ScaleSvg(c.path, 200, 100), c.scaled) << c.path;
}

TEST_F(CollageFrameTest, ATextOutlineCellFitsToTheOutlinesOwnBounds) {
  auto sprite = Create(TextCell("M 0 0 L 0.5 0 L 0.5 1 L 0 1 E"));
  const auto& info = sprite->CollageBrushInfo();
  // A 2000 × 1000 photo over the left half of a square board: the height decides.
  EXPECT_FLOAT_EQ(info->ScaleX(), 2);
  EXPECT_FLOAT_EQ(info->ScaleY(), 1);
  EXPECT_FLOAT_EQ(sprite->Zoom(), 0);
  for (const float value : {info->TranslationX(), info->TranslationY(), info->CenterX(), info->CenterY()})
    EXPECT_TRUE(std::isfinite(value));
  // The cell's centre is at 250, which is 250 units left of the board's centre. At 2 photo pixels
  // per unit that makes -500.
  EXPECT_FLOAT_EQ(info->TranslationX(), -500);
  // The stored outline is in photo pixels, not board units: x is multiplied by 2000 and y by 1000,
  // so the right edge at 0.5 becomes 1000.
  EXPECT_EQ(info->SvgPath(), "M 0 0 L 1000 0 L 1000 1000 L 0 1000 Z ");
}

TEST_F(CollageFrameTest, InitialValuesZoomPanAndBlurTheCell) {
  // A cell of the left half, panned to its centre's offset from the board's centre.
  auto sprite = Create(Cell({{0, 0}, {0.5, 0}, {0.5, 1}, {0, 1}},
                            {{ResourceSettings::Blur, 0.0F},
                             {ResourceSettings::Zoom, 40.0F},
                             {ResourceSettings::Position, std::string("-250 0")}}));
  const auto& info = sprite->CollageBrushInfo();
  // A zoom of 40 gives 1 + 40 / 100 = 1.4 times the base. The left half needs no zoom of its own
  // to be covered, so the saved value is seen unmixed.
  EXPECT_FLOAT_EQ(info->ScaleX(), 1.4F * sprite->BaseScaleX());
  EXPECT_FLOAT_EQ(info->ScaleY(), 1.4F * sprite->BaseScaleY());
  EXPECT_FLOAT_EQ(sprite->CellLayer()->GetAdjustInfo()->BlurValue(), 0);
  // The pan is in view units: 2000 photo pixels over a 1000-unit board.
  EXPECT_FLOAT_EQ(info->TranslationX(), -500 + 2 * -250.0F);

  // Blur belongs to the cell layer. The sprite's own layer, which holds the unseen photo, must
  // stay sharp.
  auto blurred = Create(Cell(Whole(), {{ResourceSettings::Blur, 50.0F}}));
  EXPECT_FLOAT_EQ(blurred->CellLayer()->GetAdjustInfo()->BlurValue(), 50);
  EXPECT_FLOAT_EQ(blurred->DxLayer()->GetAdjustInfo()->BlurValue(), 0);
}

TEST_F(CollageFrameTest, PlacementTextsWithTooFewNumbersAreSkipped) {
  // Position and centre need two numbers and get one; the size text holds none. Each text is then
  // passed over without an error, and the values are those of a cell without settings: no pan, the
  // photo's middle, the board's width.
  auto sprite = Create(Cell(Whole(), {{ResourceSettings::Position, std::string("12")},
                                      {ResourceSettings::Center, std::string("0.5")},
                                      {ResourceSettings::Size, std::string("x")}}));
  const auto& info = sprite->CollageBrushInfo();
  EXPECT_FLOAT_EQ(info->TranslationX(), 0);
  EXPECT_FLOAT_EQ(info->CenterX(), 1000);
  EXPECT_FLOAT_EQ(sprite->DxLayer()->Width(), 1000);
}

TEST_F(CollageFrameTest, CentreAndSizeTexts) {
  // Set before Create, since the expected centre is divided by this scale.
  CanvasValues::SwapChainScaleStatic(2.0F);
  // A zero takes the centre of the points' box.
  auto sprite = Create(Cell({{0, 0}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}},
                            {{ResourceSettings::Center, std::string("0,0.5")},
                             {ResourceSettings::Size, std::string("300 x 0 200")}}));
  // The box of the points runs from 0 to 0.5, so its middle is 0.25, and 0.25 × 1000 / 2 = 125.
  // The Y centre is 125 as well, although the text gives 0.5 for it: one zero sends both
  // coordinates to the box.
  EXPECT_FLOAT_EQ(sprite->CollageBrushInfo()->CenterX(), 0.25F * 1000 / 2);
  EXPECT_FLOAT_EQ(sprite->CollageBrushInfo()->CenterY(), 0.25F * 1000 / 2);
  // Both the "x" and the 0 are passed over, so 300 and 200 form the pair.
  EXPECT_FLOAT_EQ(sprite->DxLayer()->Width(), 300);
  EXPECT_FLOAT_EQ(sprite->DxLayer()->Height(), 200);
  const auto layers = service->GetDXLayersCount();
  // A text outline has no points to take a zero's place from.
  const auto error = MessageOf(
      [&] { Create(TextCell("M 0 0 L 1 0 L 1 1 E", {{ResourceSettings::Center, std::string("0 0.5")}})); });
  EXPECT_NE(error.find("centre"), std::string::npos) << error;
  // The failed creation must not leave a layer behind in the engine.
  EXPECT_EQ(service->GetDXLayersCount(), layers);
}

TEST_F(CollageFrameTest, ATemplateCellMadeFromPointsKeepsTheBaseScale) {
  auto sprite = Create(Cell({{0, 0}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}}), "CollageTemplateToolModel");
  EXPECT_EQ(sprite->SpriteType(), ToolType::CollageTemplate);
  // The quarter cell needs only half of the board's height, yet the photo is not shrunk to fit it:
  // the scales stay at the base and the zoom at 0.
  EXPECT_FLOAT_EQ(sprite->CollageBrushInfo()->ScaleX(), sprite->BaseScaleX());
  EXPECT_FLOAT_EQ(sprite->CollageBrushInfo()->ScaleY(), sprite->BaseScaleY());
  EXPECT_FLOAT_EQ(sprite->Zoom(), 0);
}

TEST_F(CollageFrameTest, PanningIsInViewUnitsOverTheCanvasScale) {
  auto sprite = Create(Cell(Whole()));
  // Changed after Create, so the first placement still used the old scale and just the pan below
  // feels the new one.
  CanvasValues::SwapChainScaleStatic(2.0F);
  const float before = sprite->CollageBrushInfo()->TranslationX();
  sprite->SetCollageTranslation(10, 0);
  // The 10 view units become 10 × 2000 / 1000 = 20 photo pixels, and the canvas scale of 2 halves
  // that to 10.
  EXPECT_FLOAT_EQ(sprite->CollageBrushInfo()->TranslationX(), before + 10);
  EXPECT_FLOAT_EQ(sprite->CollageBrushInfo()->TranslationY(), 0);
  // A pan replaces the cell's brush. If brushes piled up, each move would add one more to draw.
  EXPECT_EQ(sprite->CellLayer()->Brushes().size(), 1U);
}

TEST_F(CollageFrameTest, DegenerateFramesKeepZoomZeroAndCentreThePhoto) {
  // Points on one line give a box without height.
  auto sprite = Create(Cell({{0, 0.5}, {0.5, 0.5}, {1, 0.5}}));
  const auto& info = sprite->CollageBrushInfo();
  EXPECT_FLOAT_EQ(sprite->Zoom(), 0);
  EXPECT_FLOAT_EQ(info->ScaleX(), sprite->BaseScaleX());
  EXPECT_FLOAT_EQ(info->ScaleY(), sprite->BaseScaleY());
  EXPECT_FLOAT_EQ(info->TranslationX(), 0);
  EXPECT_FLOAT_EQ(info->TranslationY(), 0);
}

TEST_F(CollageFrameTest, AdjustmentsActOnTheCellLayer) {
  auto sprite = std::make_shared<CollageFrameSpriteViewModel>(ToolType::CollageGrid, common, service);
  // The call comes before SetupSprite, when there is no cell layer to act on. The value is kept
  // and applied once the layer exists, which the 0.3 below shows.
  sprite->Contrast(30);  // before the cell layer: kept only
  Await(sprite->SetupSprite(Cell(Whole())));
  const auto cell = sprite->CellLayer()->GetAdjustInfo();
  const auto own = sprite->DxLayer()->GetAdjustInfo();
  // Contrast, highlights, saturation, shadow, brightness, temperature and tint are percentages
  // stored as fractions, so 30 becomes 0.3. Hue, blur, colorize and sharpen are passed on
  // unchanged, and Bw(true) sets the gray value to 1.
  EXPECT_FLOAT_EQ(cell->ContrastValue(), 0.3F);
  sprite->Hue(10);
  sprite->Highlights(20);
  sprite->Blur(5);
  sprite->Saturation(40);
  sprite->Colorize(7);
  sprite->Shadow(50);
  sprite->Brightness(60);
  sprite->Temperature(70);
  sprite->Tint(80);
  sprite->Sharpen(9);
  sprite->Bw(true);
  EXPECT_FLOAT_EQ(cell->HueValue(), 10);
  EXPECT_FLOAT_EQ(cell->HighlightValue(), 0.2F);
  EXPECT_FLOAT_EQ(cell->BlurValue(), 5);
  EXPECT_FLOAT_EQ(cell->SaturationValue(), 0.4F);
  EXPECT_FLOAT_EQ(cell->ColorizeValue(), 7);
  EXPECT_FLOAT_EQ(cell->ShadowValue(), 0.5F);
  EXPECT_FLOAT_EQ(cell->BrightnessValue(), 0.6F);
  EXPECT_FLOAT_EQ(cell->TemperatureValue(), 0.7F);
  EXPECT_FLOAT_EQ(cell->TintValue(), 0.8F);
  EXPECT_FLOAT_EQ(cell->SharpenValue(), 9);
  EXPECT_FLOAT_EQ(cell->GrayValue(), 1);
  for (const float value : {own->HueValue(), own->ContrastValue(), own->BlurValue(), own->GrayValue()})
    EXPECT_FLOAT_EQ(value, 0);
}

TEST_F(CollageFrameTest, SetImageRefitsANewPhotoAndIgnoresNone) {
  // The test starts an application model and a window. The global slots are saved first, so that
  // they can be put back at the end.
  const auto saved = Platform::Runtime::GlobalSlots::SaveAll();
  auto window = Platform::UI::Window::Create({400, 300});
  ::AppModel::AppModel::Init(nullptr, Platform::Runtime::PlatformKind::Windows);
  ::AppModel::AppModel::CurrentModel()->Launch(std::make_shared<Platform::UI::Frame>());
  dispatcher->RunUntilIdle();
  auto sprite = Create(Cell(Whole()));
  // Holds on to the brush info across the loads. The checks after the new photo read through this
  // same handle, so SetImage has to update the object and not swap it for another.
  const auto info = sprite->CollageBrushInfo();
  {
    Lumiva::Testing::LoadingIndicatorReader indicator;
    // Null returns without showing the indicator. For a missing file the test just asks that no
    // request stays open and the old fit remains.
    Await(sprite->SetImage(nullptr));
    EXPECT_FLOAT_EQ(info->ScaleX(), 2);
    EXPECT_EQ(indicator.TimesShown(), 0);
    Await(sprite->SetImage(std::make_shared<Lumiva::IO::VFile>((folders.Local() / "missing.png").string())));
    EXPECT_FLOAT_EQ(info->ScaleX(), 2);
    EXPECT_EQ(indicator.OpenRequests(), 0U);

    auto square = WritePicture("Photos/square.png", Lumiva::Testing::Gradient(500, 1000));
    // The decode may finish before the call returns, so the showing is counted, not caught.
    const auto shown = indicator.TimesShown();
    Await(sprite->SetImage(square));
    EXPECT_EQ(indicator.TimesShown(), shown + 1);
    EXPECT_FALSE(indicator.IsShown());
    EXPECT_EQ(indicator.OpenRequests(), 0U);
  }
  // A photo taller than the board: the width decides.
  EXPECT_FLOAT_EQ(sprite->BaseScaleX(), 0.5F);
  EXPECT_FLOAT_EQ(sprite->BaseScaleY(), 1);
  // At base scale the 500 pixel photo would fill half of the board's width. It must be doubled to
  // cover it, so the zoom is 100 and ScaleX is 0.5 × 2 = 1.
  EXPECT_FLOAT_EQ(sprite->Zoom(), 100);
  EXPECT_FLOAT_EQ(info->ScaleX(), 1);
  EXPECT_FLOAT_EQ(sprite->CellLayer()->TexturePixelWidth(), 500);
  EXPECT_EQ(sprite->CellLayer()->Brushes().size(), 1U);

  // Of two overlapping loads the later one wins.
  auto first = sprite->SetImage(wide);
  auto second = sprite->SetImage(WritePicture("Photos/small.png", Lumiva::Testing::Gradient(100, 100)));
  // The later load is awaited first and the earlier one after it, so a late finish of the wide
  // photo would show up here as a texture width of 2000.
  Await(second);
  Await(first);
  EXPECT_FLOAT_EQ(sprite->CellLayer()->TexturePixelWidth(), 100);
  // The sprite goes and the queued work runs out while the application model is still in place;
  // after that the slots are restored and the window is released.
  sprite->Dispose();
  dispatcher->RunUntilIdle();
  saved.Restore();
  window.reset();
}

// The icon is the unplaced photo cut by the cell, from the start; placing the photo keeps it,
// a new photo makes it again.
TEST_F(CollageFrameTest, TheIconIsTheCutPhotoAndIsMadeAgainOnlyForANewPhoto) {
  auto sprite = Create(Cell({{0, 0}, {0.5, 0}, {0.5, 1}, {0, 1}}));
  const auto icon = sprite->CreateIcon();
  ASSERT_EQ(icon->PixelWidth(), 120U);
  // The cell is the left half, so in an icon 120 wide it ends at 60: x = 30 lies inside and is
  // opaque, x = 90 is cut away.
  EXPECT_EQ(PixelOf(icon->PixelBuffer(), 30, 30).a, 255);
  EXPECT_EQ(PixelOf(icon->PixelBuffer(), 90, 30).a, 0);
  service->Draw();
  sprite->SetCollageTranslation(10, 0);
  sprite->HorizontalFlip();
  sprite->SetZoom(20);
  service->Draw();
  // Compares the icon objects, not their pixels: the same one must come back after a pan, a flip
  // and a zoom.
  EXPECT_EQ(sprite->CreateIcon(), icon);
  Await(sprite->SetImage(WritePicture("Photos/other.png", Lumiva::Testing::Gradient(300, 200))));
  EXPECT_NE(sprite->CreateIcon(), icon);
}

TEST_F(CollageFrameTest, DisposalTakesBothLayersAndTheOutline) {
  const auto layers = service->GetDXLayersCount();
  auto sprite = Create(Cell(Whole()));
  EXPECT_EQ(service->GetDXLayersCount(), layers + 2);
  sprite->Dispose();
  EXPECT_EQ(service->GetDXLayersCount(), layers);
  EXPECT_FALSE(sprite->CellLayer());
  EXPECT_FALSE(sprite->CollageBrushInfo());
  EXPECT_FALSE(sprite->FramePath());
}

TEST_F(CollageFrameTest, RenderingMovesTheCellLayerOnlyTheFirstTime) {
  auto sprite = Create(Cell(Whole()));
  sprite->RenderSprite(Point{500, 500});
  sprite->RenderSprite(Point{300, 200});
  EXPECT_FLOAT_EQ(sprite->DxLayer()->TranslationX(), 300);
  // The second call moves the sprite's own layer to 300, while the cell stays where the first call
  // put it.
  EXPECT_FLOAT_EQ(sprite->CellLayer()->TranslationX(), 500);
  EXPECT_FLOAT_EQ(sprite->CellLayer()->TranslationY(), 500);
}

TEST_F(CollageFrameTest, PathAndPolygonCellsFlippedMatchTheirGoldenImage) {
  service->SetUpEngine(CanvasSize(200, 200));
  CanvasValues::SwapChainActualSize(CanvasSize(200, 200));
  auto photo = WritePicture("Photos/cell.png", Lumiva::Testing::Gradient(200, 100));
  // The polygon lies in the left half of the board and the curved outline in the right, so one
  // image covers both ways of describing a cell without overlap.
  auto polygon = Cell({{0.05, 0.05}, {0.45, 0.1}, {0.4, 0.9}, {0.1, 0.8}});
  polygon->ItemVFile = photo;
  auto path = TextCell("M 0.55 0.1 C2 0.95 0.05 0.95 0.95 0.55 0.9 E");
  path->ItemVFile = photo;
  auto left = Create(polygon);
  auto right = Create(path);
  for (const auto& sprite : {left, right}) {
    sprite->RenderSprite(Point{100, 100});
    sprite->HorizontalFlip();
  }
  // One cell is flipped on one axis and the other on both, so a mix-up of the axes changes the
  // image.
  right->VerticalFlip();
  service->Draw();
  ASSERT_NE(panel->FrontBuffer(), nullptr);
  EXPECT_TRUE(Platform::Graphics::Testing::MatchesGolden(*panel->FrontBuffer(), "collage_cells"));
}

TEST(CollageFunctionsTest, PointsAreScaledMovedAndInset) {
  // Each fraction is multiplied by the size, the inset is added and the offset subtracted: 0.5 ×
  // 200 + 1.25 = 101.25. In the second call, 0 × 200 - 100 = -100 and 1 × 100 - 50 = 50.
  const auto p = CollageFunctions::GetPoint({0.5, 0.5}, 200, 100, 1.25, 0, 0);
  EXPECT_DOUBLE_EQ(p.X, 101.25);
  EXPECT_DOUBLE_EQ(p.Y, 51.25);
  const auto q = CollageFunctions::GetPoint({0, 1}, 200, 100, 0, 100, 50);
  EXPECT_DOUBLE_EQ(q.X, -100);
  EXPECT_DOUBLE_EQ(q.Y, 50);
}

TEST(CollageFunctionsTest, OutlinesBecomeOneClosedFigureOrFailClearly) {
  // C2 takes three pairs for one curve. The bare pair after them has no command and becomes a line
  // to (50, 50).
  const auto text = CollageFunctions::CreatePathGeometry("M 0 0 L 1 0 C2 1 0.5 1 1 0 1 0.5 0.5 E", 100, 100, 0, 0, 0);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Figures().ToString(), "M0 0 L100 0 C100 50 100 100 0 100 L50 50 Z");
  const auto points = CollageFunctions::CreatePathGeometry(std::vector<Point>{{0, 0}, {1, 0}, {1, 1}}, 100, 100, 0, 0, 0);
  ASSERT_TRUE(points);
  EXPECT_EQ(points->Figures().ToString(), "M0 0 L0 0 L100 0 L100 100 Z");  // the first point in the polyline too
  // Unlike ScaleSvg, which lets a lone number through, building a geometry fails on it. A token
  // that is no number gives a different exception than a missing one.
  EXPECT_THROW(CollageFunctions::CreatePathGeometry("M 0", 100, 100, 0, 0, 0),
               Platform::Runtime::ArgumentOutOfRangeException);
  EXPECT_THROW(CollageFunctions::CreatePathGeometry("M 0 0 L 1", 100, 100, 0, 0, 0),
               Platform::Runtime::ArgumentOutOfRangeException);
  EXPECT_THROW(CollageFunctions::CreatePathGeometry("M 0 x L 1 1", 100, 100, 0, 0, 0),
               Platform::Runtime::FormatException);
  EXPECT_THROW(CollageFunctions::CreatePathGeometry(std::vector<Point>{}, 100, 100, 0, 0, 0),
               Platform::Runtime::ArgumentOutOfRangeException);
}

}  // namespace
