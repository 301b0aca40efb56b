/*
 * Tests the picture sprite from construction to the drawn frame: its handles, the initial settings
 * it reads from a bag, its layer-list row, cropping and failing set-ups. The fixture gives the
 * engine a 1600 × 1200 canvas and writes an 800 × 600 photo, and the expected sizes below are
 * worked out from these two. Most tests go through the factory, which sets the sprite up and adds
 * its layer; a set-up that fails has to leave the layer count as it was.
 */
#include "editor/document/ImageSpriteViewModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SpriteTestKind.h"
#include "editor/document/CanvasValues.h"
#include "engine/core/EngineException.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/globalization/ApplicationLanguages.h"
#include "platform/imaging/WriteableBitmap.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using Platform::UI::ManipulationModes;

namespace {

// Adds the picture kind, an engine canvas and a photo to the shared sprite fixture.
class ImageSpriteTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    ImageSpriteViewModel::RegisterKind();
    service->SetUpEngine(CanvasSize(1600, 1200));
    photo = WritePicture("Photos/photo.png", Lumiva::Testing::Gradient(800, 600));
  }
  void TearDown() override {
    // The language override is process-wide, so it is cleared here even when a test failed
    // halfway.
    Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride("");
    SpriteTest::TearDown();
  }
  // With `withBag` false the resource has no bag at all; with no values but `withBag` true it has
  // an empty one.
  std::shared_ptr<ResourceContext> Photo(std::vector<std::pair<std::string, Platform::Runtime::Value>> values = {},
                                         bool withBag = true) {
    auto resource = std::make_shared<ResourceContext>();
    resource->ResourceItemType = ResourceItemType::Photo;
    resource->ItemVFile = photo;
    resource->LayerItemTitle = "layer_photo";
    if (withBag) {
      resource->ResourceInitialSettings = std::make_shared<ResourceSettings>();
      for (auto& [key, value] : values) resource->ResourceInitialSettings->Item(key, value);
    }
    return resource;
  }
  std::shared_ptr<ImageSpriteViewModel> Create(const std::shared_ptr<ResourceContext>& resource) {
    // Errors raised by the set-up come out of Await, which the tests for failing resources rely
    // on.
    return std::dynamic_pointer_cast<ImageSpriteViewModel>(
        Await(SpriteFactory::CreateSprite(resource, common, service, std::nullopt)));
  }
  std::shared_ptr<Lumiva::IO::VFile> photo;
};

}  // namespace

TEST_F(ImageSpriteTest, ConstructionTurnsTheHandlesOnAndDeactivateTurnsThemOff) {
  // Built directly, without the factory, so this is the state the constructor alone leaves.
  auto sprite = std::make_shared<ImageSpriteViewModel>(ToolType::AddPhoto, common, service);
  EXPECT_FALSE(sprite->CanAlignBtn());
  EXPECT_TRUE(sprite->MiddleManipulation());
  EXPECT_TRUE(sprite->CanExpandBtn());
  EXPECT_TRUE(sprite->CanRotationBtn());
  EXPECT_TRUE(sprite->CanSkewBtn());
  EXPECT_EQ(sprite->Mode(), Modes::ObjectMode);
  EXPECT_EQ(static_cast<std::uint32_t>(sprite->ManipulationMode()), 51U);

  std::vector<std::string> notices;
  sprite->PropertyChanged().add([&](auto&&, const auto& args) { notices.push_back(args.PropertyName()); });
  // The constructor has already switched everything on, and a setter that finds its value
  // unchanged raises nothing.
  sprite->Activate();
  EXPECT_TRUE(notices.empty());  // nothing changed
  sprite->Deactivate();
  EXPECT_EQ(sprite->ManipulationMode(), ManipulationModes::None);
  EXPECT_FALSE(sprite->MiddleManipulation());
  EXPECT_FALSE(sprite->CanRotationBtn());
  EXPECT_FALSE(sprite->CanSkewBtn());
  EXPECT_FALSE(sprite->CanExpandBtn());
  // The order of the notices is checked too. Mode is not among them, since Deactivate leaves it.
  EXPECT_EQ(notices, (std::vector<std::string>{"ManipulationMode", "MiddleManipulation", "CanRotationBtn",
                                               "CanSkewBtn", "CanExpandBtn"}));
}

TEST_F(ImageSpriteTest, StretchSizesTheSpriteWithAnInvariantPercentage) {
  // German writes decimals with a comma, so "50.5" is read rightly only if the percentage ignores
  // the current language.
  Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride("de-DE");
  struct Case {
    std::string stretch;
    float width, height;
  };
  // The 800 × 600 photo's layer on 1600 × 1200 fits at 1600 × 1200.
  const std::vector<Case> cases = {
      {"Uniform", 1600, 1200},   {"Uniform 100", 1600, 1200}, {"Uniform 0", 1600, 1200},
      {"Uniform 50", 800, 600},  {"Uniform NaN", 1600, 1200}, {"Uniform x", 1600, 1200},
      {"Uniform 50.5", 808, 606}, {"Tile 50", 800, 600},
  };
  for (const auto& c : cases) {
    auto sprite = Create(Photo({{ResourceSettings::Stretch, c.stretch}}));
    EXPECT_FLOAT_EQ(sprite->Width(), c.width) << c.stretch;
    EXPECT_FLOAT_EQ(sprite->Height(), c.height) << c.stretch;
    sprite->Dispose();
  }
}

TEST_F(ImageSpriteTest, OpacityBlendRotationMirrorAndColourReachTheLayer) {
  // The mirror is asked for with "false" and is still applied: the key's presence counts, not its
  // value.
  auto sprite = Create(Photo({{ResourceSettings::Opacity, 40.0F},
                              {ResourceSettings::BlendingMode, std::string("Color Burn")},
                              {ResourceSettings::Rotate, 30.0F},
                              {ResourceSettings::MirrorHorizontal, std::string("false")},
                              {ResourceSettings::Color, std::string("#FF102030")}}));
  EXPECT_FLOAT_EQ(sprite->DxLayer()->Alpha(), 0.4F);
  EXPECT_EQ(sprite->DxLayer()->BlendMode(), Inkora::BlendModes::ColorBurn);
  EXPECT_FLOAT_EQ(sprite->Rotation(), 30);
  EXPECT_FLOAT_EQ(sprite->DxLayer()->Rotation(), 30);
  // A mirrored placement turns the picture over: its 2 × 2 part has a negative determinant.
  const auto determinant = [&] {
    const auto m = sprite->DxLayer()->ComputeTransform().m;
    return m[0][0] * m[1][1] - m[0][1] * m[1][0];
  };
  EXPECT_LT(determinant(), 0);
  // A second flip cancels the first and turns the sign back.
  sprite->DxLayer()->FlipHorizontal();
  EXPECT_GT(determinant(), 0);
  // The text is hex in the order alpha, red, green, blue: 10, 20 and 30 are 16, 32 and 48.
  EXPECT_EQ(sprite->DxLayer()->FillColor(), Platform::Graphics::Color::FromArgb(255, 16, 32, 48));
  // Applying the initial settings does not count as an edit.
  EXPECT_FALSE(sprite->HasChanges());
}

TEST_F(ImageSpriteTest, PositionAndSizeIsInSwapChainPixels) {
  auto whole = Create(Photo({{ResourceSettings::PositionAndSize, std::string("0 0 1600 1200")}}));
  EXPECT_DOUBLE_EQ(whole->CanvasLeft(), 0);
  EXPECT_DOUBLE_EQ(whole->CanvasTop(), 0);
  EXPECT_FLOAT_EQ(whole->Width(), 1600);
  EXPECT_FLOAT_EQ(whole->Height(), 1200);
  whole->Dispose();
  auto placed = Create(Photo({{ResourceSettings::PositionAndSize, std::string("100 50 400 300")}}));
  // The text gives left, top, width and height, while CanvasLeft counts from where the centred
  // sprite would start. A 400-wide sprite centred on 1600 starts at 600, so left 100 becomes -500;
  // in the same way top 50 becomes 50 - 450 = -400.
  EXPECT_DOUBLE_EQ(placed->CanvasLeft(), 100 - (800 - 200));
  EXPECT_DOUBLE_EQ(placed->CanvasTop(), 50 - (600 - 150));
  EXPECT_FLOAT_EQ(placed->Width(), 400);
  EXPECT_FLOAT_EQ(placed->Height(), 300);
}

TEST_F(ImageSpriteTest, AKeyThatFailsFailsTheSetUpWithoutALayer) {
  struct Case {
    std::vector<std::pair<std::string, Platform::Runtime::Value>> values;
  };
  // A position with three numbers, one with a part that is no number, and a blend name that does
  // not exist.
  const std::vector<Case> cases = {
      {{{ResourceSettings::PositionAndSize, std::string("1 2 3")}, {ResourceSettings::MirrorVertical, true}}},
      {{{ResourceSettings::PositionAndSize, std::string("1 2 x 4")}, {ResourceSettings::MirrorVertical, true}}},
      {{{ResourceSettings::BlendingMode, std::string("Vivid")}}},
  };
  for (const auto& c : cases) {
    const auto layers = service->GetDXLayersCount();
    EXPECT_ANY_THROW(Create(Photo(c.values)));
    // The set-up has to fail before its layer joins the engine, or a layer without a sprite would
    // stay behind.
    EXPECT_EQ(service->GetDXLayersCount(), layers);
  }
}

TEST_F(ImageSpriteTest, NoBagChangesNothingAndTheRowShowsTheTexturesIcon) {
  auto sprite = Create(Photo({}, false));
  EXPECT_FLOAT_EQ(sprite->DxLayer()->Alpha(), 1.0F);
  // 1200 / 3 = 400, and the photo's 4:3 shape then gives the height of 300.
  EXPECT_FLOAT_EQ(sprite->Width(), 400);  // a third of the shorter side
  EXPECT_FLOAT_EQ(sprite->Height(), 300);
  auto row = sprite->LayerItemModel();
  EXPECT_EQ(row->LayerTitleKey(), "layer_photo");
  EXPECT_EQ(row->BannerType(), LayerModelType::BannerWB);
  EXPECT_EQ(row->ToolType(), ToolType::AddPhoto);
  // Must stop here on null, as the next lines dereference the banner. Its 120 × 90 keeps the
  // photo's shape.
  ASSERT_NE(row->BannerWb(), nullptr);
  EXPECT_EQ(row->BannerWb()->PixelWidth(), 120U);
  EXPECT_EQ(row->BannerWb()->PixelHeight(), 90U);
}

TEST_F(ImageSpriteTest, CropKeepsTheFramesRectangleOfTheTexture) {
  auto sprite = Create(Photo({}, false));
  // Sets the frame to half the texture's 800 × 600, so frame coordinates are doubled to reach
  // texture pixels.
  sprite->Width(400);
  sprite->Height(300);
  // In texture pixels this is left 200, top 100, width 400 and height 200: columns 200 to 599 and
  // rows 100 to 299 stay.
  sprite->Crop(100, 50, 200, 100);
  auto texture = sprite->DxLayer()->GetTexture();
  // The texture keeps its size; cropping only clears what lies outside the rectangle.
  EXPECT_EQ(texture->PixelWidth(), 800.0F);
  EXPECT_EQ(texture->PixelHeight(), 600.0F);
  EXPECT_FALSE(texture->IsTransparentPixel(Context(), 200, 100));
  EXPECT_FALSE(texture->IsTransparentPixel(Context(), 599, 299));
  // Probes one pixel past the left, right and bottom edges; the two before are the corners still
  // inside.
  EXPECT_TRUE(texture->IsTransparentPixel(Context(), 199, 100));
  EXPECT_TRUE(texture->IsTransparentPixel(Context(), 600, 200));
  EXPECT_TRUE(texture->IsTransparentPixel(Context(), 300, 300));
}

TEST_F(ImageSpriteTest, ResourcesWithoutAPictureFailAndAPackageStickerSetsUp) {
  const auto layers = service->GetDXLayersCount();
  auto noFile = Photo({}, false);
  noFile->ItemVFile = nullptr;
  // The message is compared as text, so rewording it in the sprite breaks this test.
  EXPECT_EQ(MessageOf([&] { Create(noFile); }), "VFile is null");
  auto svg = Photo({}, false);
  svg->IsSvg = true;
  EXPECT_THROW(Create(svg), Inkora::EngineException);  // a PNG read as SVG is refused
  EXPECT_EQ(service->GetDXLayersCount(), layers);

  auto sticker = Photo({}, false);
  sticker->ResourceItemType = ResourceItemType::Sticker;
  // A sticker can come from the application package rather than from the user's folder.
  sticker->ItemVFile = std::make_shared<Lumiva::IO::VFile>("ms-appx:///Assets/resources/canvas/canvas_512x512.png");
  auto sprite = Create(sticker);
  EXPECT_EQ(sprite->SpriteType(), ToolType::Sticker);
  EXPECT_EQ(sprite->InitialPixelWidth(), 512.0F);
  // One more than before the two failures: they left nothing, and the sticker added its own layer.
  EXPECT_EQ(service->GetDXLayersCount(), layers + 1);
}

TEST_F(ImageSpriteTest, APlacedPhotoOverAPlainOneIsDrawnAsTheResourceAsked) {
  // Replaces the fixture's canvas, so that both small pictures and their render points lie on a
  // 320 × 240 one.
  service->SetUpEngine(CanvasSize(320, 240));
  auto under = Photo({}, false);
  under->ItemVFile = WritePicture("Photos/under.png", Lumiva::Testing::Gradient(160, 120));
  // Created first, so its layer lies below and the second picture multiplies over it.
  auto plain = Create(under);
  plain->RenderSprite({160, 120});

  auto over = Photo({{ResourceSettings::Stretch, std::string("Uniform 50")},
                     {ResourceSettings::Opacity, 40.0F},
                     {ResourceSettings::BlendingMode, std::string("Multiply")},
                     {ResourceSettings::Rotate, 30.0F},
                     {ResourceSettings::MirrorHorizontal, std::string("true")}});
  // A single flat colour; the gradient below is what varies under the blend.
  over->ItemVFile = WritePicture("Photos/over.png", Lumiva::Testing::Filled(160, 120, {200, 60, 20, 255}));
  auto placed = Create(over);
  placed->RenderSprite({190, 110});

  // RenderSprite only places the sprites; the pixels compared with the stored picture come from
  // this Draw.
  service->Draw();
  ASSERT_NE(panel->FrontBuffer(), nullptr);
  EXPECT_TRUE(Platform::Graphics::Testing::MatchesGolden(*panel->FrontBuffer(), "image_sprites"));
}
