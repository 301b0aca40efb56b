/*
 * Checks how a canvas effect sprite turns a rectangle and a scale into its size and position, and
 * that unusable values are refused with nothing changed. Effect packs the photo, the result
 * picture, the coordinates and the scale into one resource. Create sends it through the sprite
 * factory, while later updates go straight to ApplySettingsOnSprite. The result picture becomes
 * the layer's texture, and the photo decides whether width and height are swapped.
 */
#include "editor/document/CanvasEffectSpriteViewModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "SpriteTestKind.h"
#include "editor/document/CanvasValues.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "foundation/io/VFile.h"
#include "platform/runtime/Exceptions.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;

namespace {

class CanvasEffectTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    CanvasEffectSpriteViewModel::RegisterKind();
    // The board's centre is therefore (400, 300), which the position checks subtract.
    CanvasValues::SwapChainActualSize(CanvasSize(800, 600));
    landscape = WritePicture("Photos/landscape.jpg", Lumiva::Testing::Gradient(2000, 1000),
                             Platform::Imaging::ImageFormat::Jpeg);
    portrait = WritePicture("Photos/portrait.png", Lumiva::Testing::Gradient(1000, 2000));
    result = WritePicture("Results/face.png", Lumiva::Testing::Filled(60, 80, {0, 200, 0, 255}));
  }

  // The coordinates are left, top, width and height, in the photo's pixels before the scale
  // divides them.
  std::shared_ptr<ResourceContext> Effect(std::shared_ptr<Lumiva::IO::VFile> photo, std::vector<std::int32_t> coords,
                                          float scale) {
    auto resource = std::make_shared<ResourceContext>();
    resource->ResourceItemType = ResourceItemType::CanvasEffect;
    resource->ItemVFile = std::move(photo);
    resource->EffectVfile = result;
    resource->Coordinates = std::make_shared<std::vector<std::int32_t>>(std::move(coords));
    // The scale travels in the font size field; the sprite divides the rectangle by it.
    resource->FontSize = scale;
    return resource;
  }
  std::shared_ptr<CanvasEffectSpriteViewModel> Create(const std::shared_ptr<ResourceContext>& resource) {
    return std::dynamic_pointer_cast<CanvasEffectSpriteViewModel>(
        Await(SpriteFactory::CreateSprite(resource, common, service, std::nullopt)));
  }

  std::shared_ptr<Lumiva::IO::VFile> landscape, portrait, result;
};

}  // namespace

TEST_F(CanvasEffectTest, TheRectangleGivesTheSizeSwappedForALandscapePhoto) {
  struct Case {
    const char* name;
    std::shared_ptr<Lumiva::IO::VFile> photo;
    float width, height;
  };
  // With scale 2 the rectangle gives 400 ÷ 2 = 200 by 300 ÷ 2 = 150. The portrait photo keeps
  // that, and the landscape one gets 150 by 200.
  for (const auto& c : {Case{"landscape", landscape, 150, 200}, Case{"portrait", portrait, 200, 150}}) {
    SCOPED_TRACE(c.name);
    auto sprite = Create(Effect(c.photo, {100, 50, 400, 300}, 2));
    EXPECT_FLOAT_EQ(sprite->Width(), c.width);
    EXPECT_FLOAT_EQ(sprite->Height(), c.height);
    // The set-up ends centred: an offset from the board's centre until the frame has loaded.
    EXPECT_DOUBLE_EQ(sprite->CanvasLeft(), 50 - 400 + c.width / 2);
    // For the portrait photo this is 25 - 300 + 75 = -200: the scaled top, measured from the
    // board's centre to the sprite's own centre.
    EXPECT_DOUBLE_EQ(sprite->CanvasTop(), 25 - 300 + c.height / 2);
    // 60 is the width of the result picture, so the layer shows the result and not the photo.
    EXPECT_EQ(sprite->DxLayer()->GetTexture()->PixelWidth(), 60);
    sprite->Dispose();
  }
}

TEST_F(CanvasEffectTest, AnotherResultIsPlacedPlainlyAndTheScaleIsKept) {
  CanvasValues::SwapChainScaleStatic(0.5F);
  auto sprite = Create(Effect(portrait, {100, 50, 400, 300}, 2));
  // The board's scale counts as well: 400 ÷ 2 × 0.5 = 100.
  EXPECT_FLOAT_EQ(sprite->Width(), 100);
  auto next = Effect(portrait, {40, 80, 200, 100}, 8);
  next->EffectVfile = WritePicture("Results/next.png", Lumiva::Testing::Filled(30, 20, {200, 0, 0, 255}));
  Await(sprite->ApplySettingsOnSprite(next));
  // Scale 2 still, and S = 0.5.
  EXPECT_FLOAT_EQ(sprite->Width(), 50);
  // The height is 100 ÷ 2 × 0.5 = 25, and the position follows the same rule, 40 ÷ 2 × 0.5 = 10
  // and 80 ÷ 2 × 0.5 = 20, with no centring. The new resource's scale of 8 would have given a
  // quarter of these values.
  EXPECT_FLOAT_EQ(sprite->Height(), 25);
  EXPECT_DOUBLE_EQ(sprite->CanvasLeft(), 10);
  EXPECT_DOUBLE_EQ(sprite->CanvasTop(), 20);
  EXPECT_EQ(sprite->DxLayer()->GetTexture()->PixelWidth(), 30);
  sprite->SetInitialSize(999, 999);
  EXPECT_FLOAT_EQ(sprite->Width(), 50) << "the size is the rectangle's";
}

TEST_F(CanvasEffectTest, APlacementThatCannotBeUsedFailsClearly) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> coords;
    float scale;
  };
  // A scale has to be finite and above zero, and there must be four coordinates with a positive
  // width and height. Not-a-number needs its own case because it is false in every ordered
  // comparison, so a plain test for zero or less lets it through.
  const std::vector<Case> cases = {
      {"scale 0", {100, 50, 400, 300}, 0},
      {"negative scale", {100, 50, 400, 300}, -2},
      {"scale not a number", {100, 50, 400, 300}, std::numeric_limits<float>::quiet_NaN()},
      {"infinite scale", {100, 50, 400, 300}, std::numeric_limits<float>::infinity()},
      {"three coordinates", {100, 50, 400}, 2},
      {"no width", {100, 50, 0, 300}, 2},
      {"negative height", {100, 50, 400, -3}, 2},
  };
  const auto layers = service->GetDXLayersCount();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(Create(Effect(portrait, c.coords, c.scale)), Platform::Runtime::ArgumentException);
    // A refused creation must not leave a layer in the engine.
    EXPECT_EQ(service->GetDXLayersCount(), layers);
  }

  auto sprite = Create(Effect(portrait, {100, 50, 400, 300}, 2));
  const auto texture = sprite->DxLayer()->GetTexture();
  const double left = sprite->CanvasLeft();
  // The same rules hold for a sprite already on the board. A refused update leaves its texture,
  // width and position as they were.
  for (const auto& coords : {std::vector<std::int32_t>{1, 2, 3}, std::vector<std::int32_t>{1, 2, 0, 4}}) {
    EXPECT_THROW(Await(sprite->ApplySettingsOnSprite(Effect(portrait, coords, 2))), Platform::Runtime::ArgumentException);
    EXPECT_EQ(sprite->DxLayer()->GetTexture(), texture);
    EXPECT_FLOAT_EQ(sprite->Width(), 200);
    EXPECT_DOUBLE_EQ(sprite->CanvasLeft(), left);
  }
}

TEST_F(CanvasEffectTest, AMissingPhotoFailsWithoutCreatingIt) {
  auto missing = std::make_shared<Lumiva::IO::VFile>("Photos/missing.png");
  EXPECT_ANY_THROW(Create(Effect(missing, {100, 50, 400, 300}, 2)));
  // Trying to open the photo must not leave an empty file at its path.
  EXPECT_FALSE(std::filesystem::exists(folders.Local() / "Photos" / "missing.png"));
}

TEST_F(CanvasEffectTest, OpacityHandlesAndTheErasersCopy) {
  auto resource = Effect(portrait, {100, 50, 400, 300}, 2);
  resource->ResourceInitialSettings = std::make_shared<ResourceSettings>();
  resource->ResourceInitialSettings->Item(ResourceSettings::Opacity, 40.0F);
  auto sprite = Create(resource);
  // The setting is a percentage, so 40 becomes an alpha of 0.4.
  EXPECT_FLOAT_EQ(sprite->DxLayer()->Alpha(), 0.4F);
  EXPECT_EQ(static_cast<std::uint32_t>(sprite->ManipulationMode()), 51U);
  EXPECT_TRUE(sprite->CanExpandBtn());
  EXPECT_EQ(sprite->Mode(), Modes::ObjectMode);
  // Deactivation takes the handles away and stops manipulation, though the sprite itself stays
  // usable for the copy below.
  sprite->Deactivate();
  EXPECT_EQ(sprite->ManipulationMode(), Platform::UI::ManipulationModes::None);
  EXPECT_FALSE(sprite->MiddleManipulation());
  EXPECT_FALSE(sprite->CanRotationBtn());

  const auto copy = Await(sprite->GetDrawableImage());
  // The eraser gets an image object of its own with equal bytes, not the texture the layer is
  // showing.
  EXPECT_NE(copy, sprite->DxLayer()->GetTexture());
  EXPECT_TRUE(Platform::Graphics::Testing::SameBytes(*copy->GetBitmap(), *sprite->DxLayer()->GetTexture()->GetBitmap()));
}
