/*
 * Exercises a sprite that shows a photo through a window whose outline is given in canvas
 * fractions, from set-up through zooming, panning, adjusting and replacing the photo to disposal.
 * A test builds a resource with Window, may alter it, and passes it to Create, which waits until
 * the sprite is ready. The sprite then holds two engine layers: DxLayer at alpha 0 and, directly
 * above it, PathLayer with the photo. Without the Rotate setting there is no path layer and the
 * base layer shows the photo. Canvas size and scale are static values, so tests set them before
 * creating sprites.
 */
#include "editor/document/WindowSpriteViewModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SpriteTestKind.h"
#include "editor/document/CanvasValues.h"
#include "engine/brushes/TemplateBrushInfo.h"
#include "engine/core/AdjustInfo.h"
#include "engine/core/Brush.h"
#include "engine/core/Layer.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/window/Window.h"
#include "shell/AppModel.h"
#include "tests/support/LoadingIndicatorReader.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using Platform::UI::Point;

namespace {

using Values = std::vector<std::pair<std::string, Platform::Runtime::Value>>;

class WindowSpriteTest : public SpriteTest {
 protected:
  // The inherited members used here belong to SpriteTest, so its set-up has to run before they are
  // touched.
  void SetUp() override {
    SpriteTest::SetUp();
    WindowSpriteViewModel::RegisterKind();
    // With both sizes at 1000 by 1000, an outline fraction of 0.25 falls at pixel 250, so expected
    // positions can be read straight off an outline.
    service->SetUpEngine(CanvasSize(1000, 1000));
    CanvasValues::SwapChainActualSize(CanvasSize(1000, 1000));
    wide = WritePicture("Photos/wide.png", Lumiva::Testing::Gradient(2000, 1000));
  }

  // Builds the settings but no sprite, so a test can still swap ItemVFile before calling Create.
  // The outline lists "x,y" points separated by single spaces. With rotate false the Rotate key is
  // left out altogether, which is different from setting it to 0: its absence is what yields a
  // sprite without a path layer.
  std::shared_ptr<ResourceContext> Window(const std::string& outline, Values values = {}, bool rotate = true) {
    auto resource = std::make_shared<ResourceContext>();
    resource->ResourceItemType = ResourceItemType::CollageImage;
    resource->ItemVFile = wide;
    resource->LayerItemTitle = "layer_template";
    resource->ResourceInitialSettings = std::make_shared<ResourceSettings>();
    resource->ResourceInitialSettings->Item(ResourceSettings::TemplateCollagePath, outline);
    if (rotate) resource->ResourceInitialSettings->Item(ResourceSettings::Rotate, 0.0F);
    for (auto& [key, value] : values) resource->ResourceInitialSettings->Item(key, value);
    return resource;
  }
  // The cast gives null if the factory makes another kind of sprite. An exception during set-up
  // reaches the caller, which the unreadable outline test depends on.
  std::shared_ptr<WindowSpriteViewModel> Create(const std::shared_ptr<ResourceContext>& resource) {
    return std::dynamic_pointer_cast<WindowSpriteViewModel>(
        Await(SpriteFactory::CreateSprite(resource, common, service, std::nullopt)));
  }
  // A square from 250 to 750 on the 1000 pixel canvas. Its centre is the canvas centre, so a
  // centred photo needs no translation.
  static constexpr char MiddleHalf[] = "0.25,0.25 0.75,0.25 0.75,0.75 0.25,0.75";

  std::shared_ptr<Lumiva::IO::VFile> wide;
};

// Covering takes the larger of the two ratios: 500 / 2000 = 0.25 across and 500 / 1000 = 0.5 down,
// so the photo is scaled by 0.5 and its sides overhang the window.
TEST_F(WindowSpriteTest, AWidePhotoCoversAMiddleSquareAndIsCentredOnIt) {
  auto sprite = Create(Window(MiddleHalf));
  EXPECT_EQ(sprite->SpriteType(), ToolType::WindowSprite);
  EXPECT_EQ(sprite->ToolToSelect(), ToolType::AddPhoto);
  const auto& info = sprite->TemplateBrushInfo();
  ASSERT_TRUE(info);
  // The brush scale is the covering factor times photo size over canvas size: 0.5 * 1000 / 1000
  // down, 0.5 * 2000 / 1000 across.
  EXPECT_FLOAT_EQ(info->ScaleY(), 0.5F);
  EXPECT_FLOAT_EQ(info->ScaleX(), 1.0F);
  // The covering factor as a percentage away from full size: 0.5 gives -50. Zoom holds only the
  // user's share and so starts at 0.
  EXPECT_EQ(sprite->FakeZoomValue(), -50);
  EXPECT_FLOAT_EQ(sprite->Zoom(), 0);
  // The photo's centre, at the layer's centre plus the translation, is the window's.
  EXPECT_FLOAT_EQ(info->TranslationX(), 0);
  EXPECT_FLOAT_EQ(info->TranslationY(), 0);
  // These are measured in photo pixels, not canvas pixels: the corner is 0.25 * 2000 = 500 and
  // 0.25 * 1000 = 250, the extent 0.5 * 2000 = 1000 and 0.5 * 1000 = 500.
  EXPECT_FLOAT_EQ(info->svgTranslationX(), 500);
  EXPECT_FLOAT_EQ(info->svgTranslationY(), 250);
  EXPECT_FLOAT_EQ(info->width(), 1000);
  EXPECT_FLOAT_EQ(info->height(), 500);
  EXPECT_FLOAT_EQ(info->CenterX(), 1000);
  EXPECT_TRUE(sprite->IsPath());
  EXPECT_FALSE(sprite->IsRect());
  EXPECT_TRUE(info->IsNeedToRotate());
  EXPECT_FALSE(sprite->IsDeletable());
  EXPECT_DOUBLE_EQ(sprite->CanvasLeft(), 250);
  EXPECT_DOUBLE_EQ(sprite->CanvasTop(), 250);
  EXPECT_FLOAT_EQ(sprite->Width(), 500);
  EXPECT_FLOAT_EQ(sprite->Height(), 500);
  EXPECT_FLOAT_EQ(sprite->DxLayer()->Alpha(), 0);
  const auto& layer = sprite->PathLayer();
  ASSERT_TRUE(layer);
  EXPECT_EQ(service->GetLayerIndexOnEngine(layer), service->GetLayerIndexOnEngine(sprite->DxLayer()) + 1);
  EXPECT_FLOAT_EQ(layer->TexturePixelWidth(), 2000);
  ASSERT_EQ(layer->Brushes().size(), 1U);
  EXPECT_FALSE(layer->Brushes().front()->InProgress());
  ASSERT_TRUE(sprite->FramePath());
}

// The radius is given in swap chain pixels and divided by the scale for the view: 20 / 2 = 10. The
// border thickness of 3 is passed on undivided.
TEST_F(WindowSpriteTest, ARadiusMakesARoundedRectangleInViewUnits) {
  CanvasValues::SwapChainScaleStatic(2.0F);
  // A Translation value of the wrong type does not stop the set-up; the sprite just ends up with
  // no translation.
  auto sprite = Create(Window(MiddleHalf, {{ResourceSettings::TemplateCollageRadius, 20.0F},
                                           {ResourceSettings::CollageBorderThickness, 3.0F},
                                           {ResourceSettings::Translation, std::string("not a position")}}));
  EXPECT_FLOAT_EQ(sprite->RadiusX(), 10);
  EXPECT_FLOAT_EQ(sprite->RadiusY(), 10);
  EXPECT_FLOAT_EQ(sprite->TemplateBrushInfo()->radius(), 510);
  // A radius turns the window from a path into a rectangle, and that clears IsNeedToRotate
  // although Window did add the Rotate setting.
  EXPECT_TRUE(sprite->IsRect());
  EXPECT_FALSE(sprite->IsPath());
  EXPECT_FALSE(sprite->TemplateBrushInfo()->IsNeedToRotate());
  EXPECT_FLOAT_EQ(sprite->BorderThickness(), 3);
  EXPECT_FALSE(sprite->Translation());

  // The value given second, 5, is the one expected back as X.
  auto placed = Create(Window(MiddleHalf, {{ResourceSettings::Translation, LumivaPro::Network::Position{4, 5}}}));
  ASSERT_TRUE(placed->Translation());
  EXPECT_FLOAT_EQ(placed->Translation()->X, 5);
}

// The two points at x = 0 have y 0.8 and 0.2. The smaller y wins although it is listed second, so
// the frame starts at 0.2 * 1000 = 200.
TEST_F(WindowSpriteTest, TheFramePositionIsTheUpperOfTheTwoLeftmostPoints) {
  auto sprite = Create(Window("0,0.8 0,0.2 1,0.2 1,0.8"));
  EXPECT_FLOAT_EQ(sprite->TemplateBrushInfo()->svgTranslationX(), 0);
  EXPECT_FLOAT_EQ(sprite->TemplateBrushInfo()->svgTranslationY(), 0.2F * 1000);
  EXPECT_NEAR(sprite->CanvasTop(), 200, 1e-4);
}

// An 800 pixel photo must grow by 1000 / 800 = 1.25 to cover the canvas, hence 25. The user's 10
// is added to that percentage, not multiplied: 100 + 25 + 10 gives 1.35, and 0.8 is photo size
// over canvas size.
TEST_F(WindowSpriteTest, TheUsersZoomAddsToTheCoveringZoom) {
  auto square = Window("0,0 1,0 1,1 0,1");
  square->ItemVFile = WritePicture("Photos/square.png", Lumiva::Testing::Gradient(800, 800));
  auto sprite = Create(square);
  EXPECT_EQ(sprite->FakeZoomValue(), 25);
  sprite->Zoom(10);
  EXPECT_FLOAT_EQ(sprite->TemplateBrushInfo()->ScaleX(), 1.35F * 0.8F);
  EXPECT_FLOAT_EQ(sprite->TemplateBrushInfo()->ScaleY(), 1.35F * 0.8F);
}

TEST_F(WindowSpriteTest, MovingAWindowMakesItTheSpritesRectangleInItsPlace) {
  auto below = Create(Window(MiddleHalf));
  auto sprite = Create(Window("0.1,0.1 0.5,0.2 0.4,0.6 0.1,0.5"));
  auto above = Create(Window(MiddleHalf));
  // Taken before the move, to show that the window keeps its place in the stack between its two
  // neighbours.
  const auto index = service->GetLayerIndexOnEngine(sprite->PathLayer());
  sprite->CanvasLeft(100);
  sprite->CanvasTop(200);
  sprite->Width(300);
  sprite->Height(400);
  const CanvasSize size(1000, 1000);
  // The setters above change the frame; the outline is compared only after this call. Passing one
  // size throughout means nothing is rescaled, so width and height stay 300 and 400.
  sprite->CalculatePositions(size, size, size, size, size);
  // The irregular outline gives way to the frame as fractions: x from 100 to 400 becomes 0.1 to
  // 0.4, y from 200 to 600 becomes 0.2 to 0.6. The order starts at the bottom left corner and runs
  // through bottom right and top right to top left.
  const std::vector<Point> corners = {{0.1, 0.6}, {0.4, 0.6}, {0.4, 0.2}, {0.1, 0.2}};
  ASSERT_EQ(sprite->Path().size(), corners.size());
  for (std::size_t i = 0; i < corners.size(); ++i) {
    EXPECT_NEAR(sprite->Path()[i].X, corners[i].X, 1e-9) << i;
    EXPECT_NEAR(sprite->Path()[i].Y, corners[i].Y, 1e-9) << i;
  }
  EXPECT_EQ(service->GetLayerIndexOnEngine(sprite->PathLayer()), index);
  EXPECT_FLOAT_EQ(sprite->Width(), 300);
  EXPECT_FLOAT_EQ(sprite->Height(), 400);

  // Reordered in the layer list, the window's two layers move as one.
  sprite->ReorderDxLayers(0);
  EXPECT_EQ(service->GetLayerIndexOnEngine(sprite->PathLayer()),
            service->GetLayerIndexOnEngine(sprite->DxLayer()) + 1);
  // The pair now lies under both layers of the sprite that used to be beneath it, and no foreign
  // layer has come between the two.
  EXPECT_LT(service->GetLayerIndexOnEngine(sprite->PathLayer()), service->GetLayerIndexOnEngine(below->DxLayer()));
  EXPECT_LT(service->GetLayerIndexOnEngine(below->PathLayer()), service->GetLayerIndexOnEngine(above->DxLayer()));
}

// Zoom, flips and panning leave the picture alone here. The zoom value is still stored, as the
// last check on it shows.
TEST_F(WindowSpriteTest, WithoutRotateTheBaseLayerShowsTheWholePhoto) {
  service->SetUpEngine(CanvasSize(160, 120));
  auto resource = Window(MiddleHalf, {}, false);
  resource->ItemVFile = WritePicture("Photos/plain.png", Lumiva::Testing::Gradient(160, 120));
  auto sprite = Create(resource);
  EXPECT_FALSE(sprite->PathLayer());
  EXPECT_FALSE(sprite->TemplateBrushInfo());
  sprite->Width(160);
  sprite->Height(120);
  sprite->RenderSprite(Point{80, 60});
  // The sampled point is away from the centre at (80, 60), so a flip or shift of the gradient
  // could show up in it.
  const auto before = PresentedPixel(40, 30);
  sprite->Zoom(50);
  sprite->HorizontalFlip();
  sprite->VerticalFlip();
  sprite->WindowSpriteTranslation(10, 10);
  // An opaque pixel proves that something was drawn; otherwise two empty pixels would compare
  // equal.
  EXPECT_EQ(before.a, 255);
  EXPECT_EQ(PresentedPixel(40, 30), before);
  EXPECT_FLOAT_EQ(sprite->Zoom(), 50);

  // The bytes are in blue, green, red, alpha order, so this picture is red.
  Await(sprite->SetImage(WritePicture("Photos/red.png", Lumiva::Testing::Filled(160, 120, {0, 0, 255, 255}))));
  const auto after = PresentedPixel(40, 30);
  EXPECT_EQ(after.r, 255);
  EXPECT_EQ(after.b, 0);
}

TEST_F(WindowSpriteTest, AnOutlineThatCannotBeReadFailsTheSetUpWithoutALayer) {
  const auto layers = service->GetDXLayersCount();
  // In turn: a point without y, too few points for an area, a coordinate that is no number, an
  // empty item from the double space, and nan, which parses as a float but is no position.
  for (const std::string outline : {"0,0 1", "0,0 1,0", "0,0 1,x 1,1", "0,0 1,0  1,1", "0,0 1,nan 1,1"}) {
    EXPECT_FALSE(MessageOf([&] { Create(Window(outline)); }).empty()) << outline;
    EXPECT_EQ(service->GetDXLayersCount(), layers) << outline;
  }
}

// Hue, blur, colorize and sharpen arrive unchanged, the other sliders are divided by 100, so 20
// becomes 0.2, and the black and white switch becomes 1.
TEST_F(WindowSpriteTest, AllTwelveAdjustmentsLandOnThePathLayer) {
  auto sprite = Create(Window(MiddleHalf));
  sprite->Hue(10);
  sprite->Highlights(20);
  sprite->Blur(5);
  sprite->Contrast(30);
  sprite->Saturation(40);
  sprite->Colorize(7);
  sprite->Shadow(50);
  sprite->Brightness(60);
  sprite->Temperature(70);
  sprite->Tint(80);
  sprite->Sharpen(9);
  sprite->Bw(true);
  const auto path = sprite->PathLayer()->GetAdjustInfo();
  EXPECT_FLOAT_EQ(path->HueValue(), 10);
  EXPECT_FLOAT_EQ(path->HighlightValue(), 0.2F);
  EXPECT_FLOAT_EQ(path->BlurValue(), 5);
  EXPECT_FLOAT_EQ(path->ContrastValue(), 0.3F);
  EXPECT_FLOAT_EQ(path->SaturationValue(), 0.4F);
  EXPECT_FLOAT_EQ(path->ColorizeValue(), 7);
  EXPECT_FLOAT_EQ(path->ShadowValue(), 0.5F);
  EXPECT_FLOAT_EQ(path->BrightnessValue(), 0.6F);
  EXPECT_FLOAT_EQ(path->TemperatureValue(), 0.7F);
  EXPECT_FLOAT_EQ(path->TintValue(), 0.8F);
  EXPECT_FLOAT_EQ(path->SharpenValue(), 9);
  EXPECT_FLOAT_EQ(path->GrayValue(), 1);
  // The base layer must keep its defaults, or the adjustments would be held twice.
  const auto own = sprite->DxLayer()->GetAdjustInfo();
  EXPECT_FLOAT_EQ(own->HueValue(), 0);
  EXPECT_FLOAT_EQ(own->GrayValue(), 0);
}

TEST_F(WindowSpriteTest, PanningAndANewPhotoRefitTheWindow) {
  CanvasValues::SwapChainScaleStatic(2.0F);
  auto sprite = Create(Window(MiddleHalf));
  const auto& info = sprite->TemplateBrushInfo();
  sprite->WindowSpriteTranslation(10, 4);
  // A pan is divided by the swap chain scale, then multiplied by photo size over canvas size: 10 /
  // 2 * 2 = 10 across and 4 / 2 * 1 = 2 down.
  EXPECT_FLOAT_EQ(info->TranslationX(), 2 * 5.0F);
  EXPECT_FLOAT_EQ(info->TranslationY(), 1 * 2.0F);
  EXPECT_FLOAT_EQ(sprite->DxLayer()->TranslationX(), 0);

  // A null file is ignored: the pan made before it survives.
  Await(sprite->SetImage(nullptr));
  EXPECT_FLOAT_EQ(info->TranslationX(), 10);
  sprite->Zoom(30);
  // A real photo drops the user's zoom of 30. The odd width shows the rounding: the centre is cut
  // to 150, while the window width stays exact at 0.5 * 301 = 150.5.
  Await(sprite->SetImage(WritePicture("Photos/odd.png", Lumiva::Testing::Gradient(301, 1000))));
  EXPECT_FLOAT_EQ(sprite->Zoom(), 0);
  EXPECT_FLOAT_EQ(info->CenterX(), 150);
  EXPECT_FLOAT_EQ(info->CenterY(), 500);
  EXPECT_FLOAT_EQ(sprite->PathLayer()->TexturePixelWidth(), 301);
  EXPECT_FLOAT_EQ(info->width(), 150.5F);
  EXPECT_EQ(sprite->PathLayer()->Brushes().size(), 1U);
}

// The indicator a new photo shows goes away however the load ends, and only then.
TEST_F(WindowSpriteTest, TheLoadingIndicatorIsDismissedInEveryOutcome) {
  // The window, the application model and its frame are set up before the first load, so that the
  // indicator has a shell to appear in.
  auto shell = Platform::UI::Window::Create({400, 300});
  ::AppModel::AppModel::Init(nullptr, Platform::Runtime::PlatformKind::Windows);
  ::AppModel::AppModel::CurrentModel()->Launch(std::make_shared<Platform::UI::Frame>());
  dispatcher->RunUntilIdle();
  auto sprite = Create(Window(MiddleHalf));
  const auto photo = [&](const std::string& name, std::uint32_t width) {
    return WritePicture("Photos/" + name + ".png", Lumiva::Testing::Gradient(width, 100));
  };
  const auto dismissed = [](const Lumiva::Testing::LoadingIndicatorReader& indicator) {
    return !indicator.IsShown() && indicator.OpenRequests() == 0;
  };
  {
    SCOPED_TRACE("no file: nothing to show");
    // Each block makes its own reader, whose count starts afresh. The sprite is shared, however,
    // so the blocks depend on their order.
    Lumiva::Testing::LoadingIndicatorReader indicator;
    Await(sprite->SetImage(nullptr));
    EXPECT_EQ(indicator.TimesShown(), 0);
    EXPECT_TRUE(dismissed(indicator));
  }
  {
    SCOPED_TRACE("success");
    Lumiva::Testing::LoadingIndicatorReader indicator;
    Await(sprite->SetImage(photo("first", 300)));
    EXPECT_EQ(indicator.TimesShown(), 1);
    EXPECT_TRUE(dismissed(indicator));
    EXPECT_FLOAT_EQ(sprite->PathLayer()->TexturePixelWidth(), 300);
  }
  {
    SCOPED_TRACE("failure");
    Lumiva::Testing::LoadingIndicatorReader indicator;
    // The load error does not come out of Await, and the photo from the previous block, 300 wide,
    // stays in place.
    Await(sprite->SetImage(std::make_shared<Lumiva::IO::VFile>((folders.Local() / "missing.png").string())));
    EXPECT_EQ(indicator.TimesShown(), 1);
    EXPECT_TRUE(dismissed(indicator));
    EXPECT_FLOAT_EQ(sprite->PathLayer()->TexturePixelWidth(), 300);
  }
  {
    SCOPED_TRACE("a load overtaken by a later one");
    Lumiva::Testing::LoadingIndicatorReader indicator;
    // Both loads are started before either is awaited. The older one is awaited last, so a late
    // finish would be caught if it replaced the 100 wide photo.
    auto overtaken = sprite->SetImage(photo("overtaken", 200));
    auto latest = sprite->SetImage(photo("latest", 100));
    Await(latest);
    Await(overtaken);
    // Whether two overlapping loads show the indicator once or twice is left open; only its
    // dismissal is fixed.
    EXPECT_GE(indicator.TimesShown(), 1);
    EXPECT_TRUE(dismissed(indicator));
    EXPECT_FLOAT_EQ(sprite->PathLayer()->TexturePixelWidth(), 100);
  }
  {
    SCOPED_TRACE("the sprite disposed while its photo loads");
    Lumiva::Testing::LoadingIndicatorReader indicator;
    auto load = sprite->SetImage(photo("late", 400));
    // Disposing between start and Await lets the load finish on a sprite without layers. This
    // block has to come last because the sprite is unusable afterwards.
    sprite->Dispose();
    Await(load);
    EXPECT_EQ(indicator.TimesShown(), 1);
    EXPECT_TRUE(dismissed(indicator));
    EXPECT_FALSE(sprite->PathLayer());
  }
  // Work still queued runs while the window exists, before it is released.
  dispatcher->RunUntilIdle();
  shell.reset();
}

TEST_F(WindowSpriteTest, DisposalTakesBothLayers) {
  const auto layers = service->GetDXLayersCount();
  auto sprite = Create(Window(MiddleHalf));
  EXPECT_EQ(service->GetDXLayersCount(), layers + 2);
  sprite->Dispose();
  EXPECT_EQ(service->GetDXLayersCount(), layers);
  EXPECT_FALSE(sprite->PathLayer());
  EXPECT_FALSE(sprite->TemplateBrushInfo());
}

// The windows occupy separate halves of the canvas, 0.05 to 0.45 and 0.55 to 0.95, so a single
// image checks both shapes. Only the left one has a radius.
TEST_F(WindowSpriteTest, RoundedAndPolygonWindowsMatchTheirGoldenImage) {
  service->SetUpEngine(CanvasSize(200, 200));
  CanvasValues::SwapChainActualSize(CanvasSize(200, 200));
  auto photo = WritePicture("Photos/window.png", Lumiva::Testing::Gradient(200, 100));
  auto rounded = Window("0.05,0.1 0.45,0.1 0.45,0.9 0.05,0.9", {{ResourceSettings::TemplateCollageRadius, 12.0F}});
  rounded->ItemVFile = photo;
  auto polygon = Window("0.55,0.1 0.95,0.3 0.85,0.9 0.6,0.7");
  polygon->ItemVFile = photo;
  auto left = Create(rounded);
  auto right = Create(polygon);
  service->Draw();
  // Stops the test here when nothing was presented, since the next line dereferences the buffer.
  ASSERT_NE(panel->FrontBuffer(), nullptr);
  EXPECT_TRUE(Platform::Graphics::Testing::MatchesGolden(*panel->FrontBuffer(), "template_windows"));
}

}  // namespace
