/*
 * Checks how a sprite's properties, geometry, pictures and layers reach the drawing engine. Most
 * tests set a TestSprite up through the fixture, change it through its public members, and then
 * compare the sprite's own values with those of its engine layer. Setup and image loading are
 * asynchronous, so they are awaited before anything is read. Later tests cover failures, where the
 * old picture, layer order or layer count has to survive, and the way a sprite and its companion
 * layers move as one block.
 */
#include "editor/document/SpriteViewModelBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "SpriteTestKind.h"
#include "editor/document/CanvasValues.h"
#include "engine/core/AdjustInfo.h"
#include "engine/core/DrawEngine.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/Colors.h"
#include "platform/imaging/WriteableBitmap.h"
#include "platform/ui/media/SolidColorBrush.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;

namespace {

// Collects the names of changed properties for as long as it lives. The handler captures this
// object's address, so copying is deleted, and the destructor unsubscribes through the stored
// reference, so the sprite has to outlive it.
class Notices {
 public:
  explicit Notices(SpriteViewModelBase& sprite) : sprite_(sprite) {
    token_ = sprite.PropertyChanged().add([this](auto&&, const auto& args) { names.push_back(args.PropertyName()); });
  }
  ~Notices() { sprite_.PropertyChanged().remove(token_); }
  Notices(const Notices&) = delete;
  Notices& operator=(const Notices&) = delete;
  int Count(const std::string& name) const { return static_cast<int>(std::count(names.begin(), names.end(), name)); }
  std::vector<std::string> names;

 private:
  SpriteViewModelBase& sprite_;
  // The type is taken from what add returns, so the token follows the event's own definition.
  decltype(std::declval<SpriteViewModelBase&>().PropertyChanged().add(nullptr)) token_{};
};

class SpriteViewModelBaseTest : public SpriteTest {};

}  // namespace

TEST_F(SpriteViewModelBaseTest, AdjustmentSettersWriteTheirEngineMembersEveryTimeButNotifyOnce) {
  auto sprite = SetUpSprite();
  // The engine lambdas below read through this reference, so each call sees the current value and
  // not a copy from before the setter ran.
  auto& adjust = *sprite->DxLayer()->GetAdjustInfo();
  struct Case {
    std::string name;
    std::function<void()> set;
    std::function<float()> engine;
    float expected;
  };
  // Percent-like settings reach the engine divided by 100, so Contrast 50 becomes 0.5 and Tint -30
  // becomes -0.3. Hue, Sharpen, Blur, Colorize and Vignette pass unchanged, Bw becomes 1 or 0, and
  // Opacity goes to the layer's Alpha instead of the adjustments.
  const std::vector<Case> cases = {
      {"Contrast", [&] { sprite->Contrast(50); }, [&] { return adjust.ContrastValue(); }, 0.5F},
      {"Brightness", [&] { sprite->Brightness(-20); }, [&] { return adjust.BrightnessValue(); }, -0.2F},
      {"Hue", [&] { sprite->Hue(50); }, [&] { return adjust.HueValue(); }, 50.0F},
      {"Saturation", [&] { sprite->Saturation(30); }, [&] { return adjust.SaturationValue(); }, 0.3F},
      {"Shadow", [&] { sprite->Shadow(40); }, [&] { return adjust.ShadowValue(); }, 0.4F},
      {"Highlights", [&] { sprite->Highlights(10); }, [&] { return adjust.HighlightValue(); }, 0.1F},
      {"Temperature", [&] { sprite->Temperature(70); }, [&] { return adjust.TemperatureValue(); }, 0.7F},
      {"Tint", [&] { sprite->Tint(-30); }, [&] { return adjust.TintValue(); }, -0.3F},
      {"Sharpen", [&] { sprite->Sharpen(5); }, [&] { return adjust.SharpenValue(); }, 5.0F},
      {"Blur", [&] { sprite->Blur(3); }, [&] { return adjust.BlurValue(); }, 3.0F},
      {"Colorize", [&] { sprite->Colorize(12); }, [&] { return adjust.ColorizeValue(); }, 12.0F},
      {"Vignette", [&] { sprite->Vignette(30); }, [&] { return adjust.VignetteValue(); }, 30.0F},
      {"Bw", [&] { sprite->Bw(true); }, [&] { return adjust.GrayValue(); }, 1.0F},
      {"Opacity", [&] { sprite->Opacity(40); }, [&] { return sprite->DxLayer()->Alpha(); }, 0.4F},
  };
  for (const auto& c : cases) {
    // A new recorder for each case, so its count covers just the two calls made here.
    Notices notices(*sprite);
    c.set();
    EXPECT_FLOAT_EQ(c.engine(), c.expected) << c.name;
    // Taken after the first call, so the comparison below isolates what the repeated call does.
    const auto version = adjust.Version();
    c.set();  // the same value again: nobody is told and the engine has nothing to redraw
    EXPECT_EQ(notices.Count(c.name), 1) << c.name;
    EXPECT_EQ(adjust.Version(), version) << c.name;
  }
  sprite->Bw(false);
  EXPECT_EQ(adjust.GrayValue(), 0.0F);
  // SetVignette writes the engine value alone: the engine shows 60 while the property keeps the 30
  // set by the table above.
  sprite->SetVignette(60);
  EXPECT_EQ(adjust.VignetteValue(), 60.0F);
  EXPECT_EQ(sprite->Vignette(), 30.0F);
}

TEST_F(SpriteViewModelBaseTest, BlendModeNamesMatchTheEnginesMembersWithoutBlanksOrCase) {
  auto sprite = SetUpSprite();
  struct Case {
    std::string name;
    std::optional<Inkora::BlendModes> mode;  // none: refused, the mode stays
  };
  // Blanks and case are ignored, but the rest of the name has to match a member: "Vivif Light" is
  // accepted because the engine spells it that way, while "Vivid" is refused. Digits are refused
  // too, so "12" is not read as a member's number.
  const std::vector<Case> cases = {
      {"Soft Light", Inkora::BlendModes::SoftLight}, {"soft light", Inkora::BlendModes::SoftLight},
      {"Color Burn", Inkora::BlendModes::ColorBurn}, {"Vivif Light", Inkora::BlendModes::VivifLight},
      {"Vivid", std::nullopt},                       {"12", std::nullopt},
  };
  for (const auto& c : cases) {
    // Starting each case from Normal makes a refused name visible as an unchanged mode, not one
    // left by the case before.
    sprite->DxLayer()->BlendMode(Inkora::BlendModes::Normal);
    if (c.mode) {
      sprite->BlendMode(c.name);
      EXPECT_EQ(sprite->DxLayer()->BlendMode(), *c.mode) << c.name;
    } else {
      EXPECT_THROW(sprite->BlendMode(c.name), Platform::Runtime::ArgumentException) << c.name;
      EXPECT_EQ(sprite->DxLayer()->BlendMode(), Inkora::BlendModes::Normal) << c.name;
    }
  }
  // No value is accepted without an exception, unlike an unknown name, and the layer is in Normal
  // mode afterwards.
  sprite->BlendMode(std::nullopt);
  EXPECT_EQ(sprite->DxLayer()->BlendMode(), Inkora::BlendModes::Normal);
}

TEST_F(SpriteViewModelBaseTest, OnlyThePlatformsTransparentColourIsIgnoredAsAFill) {
  auto sprite = SetUpSprite();
  const auto fill = sprite->DxLayer()->FillColor();
  // This brush is dropped entirely: the fill stays and the sprite is not marked as changed.
  sprite->ColorBrush(std::make_shared<Platform::UI::SolidColorBrush>(Platform::Graphics::Colors::Transparent()));
  EXPECT_EQ(sprite->DxLayer()->FillColor(), fill);
  EXPECT_FALSE(sprite->HasChanges());
  // All four channels are zero, which does not equal the platform's Transparent. The comparison is
  // therefore with that one colour and not with zero alpha, and this brush is written as a fill.
  const auto zero = Platform::Graphics::Color::FromArgb(0, 0, 0, 0);
  sprite->ColorBrush(std::make_shared<Platform::UI::SolidColorBrush>(zero));
  EXPECT_EQ(sprite->DxLayer()->FillColor(), zero);
  EXPECT_TRUE(sprite->HasChanges());
}

TEST_F(SpriteViewModelBaseTest, ShadowArrowsAndBlurKeepTheirEngineValues) {
  auto sprite = SetUpSprite();
  // The engine's blur is not the property's number: 10 arrives as 6. It is read again after each
  // arrow change, because moving the shadow must not rewrite the blur.
  sprite->ShadowBlur(10);
  EXPECT_FLOAT_EQ(sprite->DxLayer()->ShadowBlur(), 6.0F);
  // The horizontal arrow changes sign on its way to the engine, 10 to -10, while the vertical one
  // below keeps it, 7 to 7.
  sprite->CoordinateX(10);
  EXPECT_FLOAT_EQ(sprite->DxLayer()->ShadowTranslationX(), -10.0F);
  EXPECT_FLOAT_EQ(sprite->DxLayer()->ShadowBlur(), 6.0F);
  sprite->CoordinateY(7);
  EXPECT_FLOAT_EQ(sprite->DxLayer()->ShadowTranslationY(), 7.0F);
  EXPECT_FLOAT_EQ(sprite->DxLayer()->ShadowBlur(), 6.0F);
}

TEST_F(SpriteViewModelBaseTest, InitialSizeTakesAThirdOfTheShorterSwapChainSide) {
  struct Case {
    CanvasSize swapChain;
    float pw, ph, width, height;
  };
  // The longer side becomes a third of the shorter swap chain side and the ratio is kept. For 1200
  // by 900 the limit is 900 / 3 = 300, so a 1000 by 500 picture becomes 300 by 150. For 900 by 600
  // it is 200, whichever side of the picture is the longer.
  const std::vector<Case> cases = {
      {{900, 600}, 200, 100, 200, 100},
      {{900, 600}, 100, 200, 100, 200},
      {{1200, 900}, 1000, 500, 300, 150},
  };
  auto sprite = SetUpSprite();
  for (const auto& c : cases) {
    // SetInitialSize depends on the current swap chain size, so the size is set before each call.
    service->SetUpSwapChainSize(c.swapChain);
    sprite->SetInitialSize(c.pw, c.ph);
    EXPECT_FLOAT_EQ(sprite->Width(), c.width);
    EXPECT_FLOAT_EQ(sprite->Height(), c.height);
  }
}

TEST_F(SpriteViewModelBaseTest, ZoomGrowsAboutTheCentreAndZeroRestores) {
  auto sprite = SetUpSprite();
  sprite->Width(200);
  sprite->Height(100);
  sprite->CanvasLeft(0);
  sprite->CanvasTop(0);
  // A zoom of 50 adds half the size: 200 by 100 becomes 300 by 150. The extra 100 and 50 are split
  // evenly between opposite sides, which moves the corner from (0, 0) to (-50, -25) and leaves the
  // centre where it was.
  sprite->SetZoom(50);
  EXPECT_FLOAT_EQ(sprite->Width(), 300);
  EXPECT_FLOAT_EQ(sprite->Height(), 150);
  EXPECT_DOUBLE_EQ(sprite->CanvasLeft(), -50);
  EXPECT_DOUBLE_EQ(sprite->CanvasTop(), -25);
  // Zoom is measured from the original size and not from the last zoom, so 0 brings back both the
  // width of 200 and the corner at (0, 0).
  sprite->SetZoom(0);
  EXPECT_FLOAT_EQ(sprite->Width(), 200);
  EXPECT_DOUBLE_EQ(sprite->CanvasLeft(), 0);
  EXPECT_DOUBLE_EQ(sprite->CanvasTop(), 0);
}

TEST_F(SpriteViewModelBaseTest, PositionsFollowTheCanvasAndBadFactorsChangeNothing) {
  auto sprite = SetUpSprite();
  sprite->CanvasLeft(100);
  sprite->CanvasTop(50);
  // With these canvas sizes and offsets the corner moves from (100, 50) to (300, 275). The left
  // value of 300 is also the baseline for the bad factors below.
  sprite->CalculatePositions({1000, 800}, {1000, 800}, {800, 600}, {400, 200}, {0, 0});
  EXPECT_DOUBLE_EQ(sprite->CanvasLeft(), 300);
  EXPECT_DOUBLE_EQ(sprite->CanvasTop(), 275);

  sprite->Width(100);
  sprite->Height(50);
  // Each bad value is tried in both positions, because one factor that is not finite has to cancel
  // the whole call, including the axis whose factor is a valid 2.
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    sprite->CalculateSizesAndPositions(bad, 2);
    sprite->CalculateSizesAndPositions(2, bad);
    EXPECT_FLOAT_EQ(sprite->Width(), 100);
    EXPECT_DOUBLE_EQ(sprite->CanvasLeft(), 300);
  }
  // The axes scale independently: 100 * 2 = 200 and 50 * 0.5 = 25.
  sprite->CalculateSizesAndPositions(2, 0.5);
  EXPECT_FLOAT_EQ(sprite->Width(), 200);
  EXPECT_FLOAT_EQ(sprite->Height(), 25);
}

TEST_F(SpriteViewModelBaseTest, SetSizeStretchesByExactName) {
  struct Case {
    std::string stretch;
    float scale, width, height;
  };
  // A 500 by 500 layer is fitted to 1000 by 500, giving ratios of 2 and 1. Uniform takes the
  // smaller (500 by 500), UniformToFill the larger (1000 by 1000), and Fill uses each on its own
  // axis. The scale then multiplies the result, so Uniform at 0.5 gives 250 by 250. A name that
  // matches nothing, such as "Tile", keeps the layer's size and ignores the scale.
  const std::vector<Case> cases = {
      {"Uniform", 1, 500, 500}, {"UniformToFill", 1, 1000, 1000}, {"Fill", 1, 1000, 500},
      {"None", 1, 500, 500},    {"uniform", 1, 500, 500},          {"Uniform", 0.5F, 250, 250},
      {"Tile", 0.5F, 500, 500},
  };
  auto sprite = SetUpSprite();
  for (const auto& c : cases) {
    // SetSize starts from the layer's size, so it is reset to keep one case's result out of the
    // next.
    sprite->DxLayer()->Width(500);
    sprite->DxLayer()->Height(500);
    sprite->SetSize({1000, 500}, c.stretch, c.scale);
    EXPECT_FLOAT_EQ(sprite->Width(), c.width) << c.stretch;
    EXPECT_FLOAT_EQ(sprite->Height(), c.height) << c.stretch;
  }
}

TEST_F(SpriteViewModelBaseTest, TheDimensionPanelKeepsTheRatioOnlyWhenLocked) {
  auto sprite = SetUpSprite();
  sprite->Width(200);
  sprite->Height(100);
  Notices notices(*sprite);
  // The ratio is locked after setup without being asked for, so doubling the width to 400 doubles
  // the height to 200.
  sprite->SetPxWidthFromSpriteDimension(400);
  EXPECT_FLOAT_EQ(sprite->Width(), 400);
  EXPECT_FLOAT_EQ(sprite->Height(), 200);
  EXPECT_EQ(notices.Count("IsHeightLarge"), 1);
  // Once unlocked, a height of 50 leaves the width at 400.
  sprite->IsSpriteDimensionLocked(false);
  sprite->SetPxHeightFromSpriteDimension(50);
  EXPECT_FLOAT_EQ(sprite->Width(), 400);
  EXPECT_FLOAT_EQ(sprite->Height(), 50);
}

TEST_F(SpriteViewModelBaseTest, RenderingWritesTheLayerAndCornersEncloseATurnedSprite) {
  // Layer values are the sprite's values divided by this scale. At 0.5 a 100 by 50 sprite gives a
  // 200 by 100 layer, and the position (30, 40) becomes a translation of (60, 80).
  CanvasValues::SwapChainScaleStatic(0.5F);
  auto sprite = SetUpSprite();
  sprite->Width(100);
  sprite->Height(50);
  sprite->Rotate(90);
  sprite->RenderSprite({30, 40});
  EXPECT_FLOAT_EQ(sprite->DxLayer()->Width(), 200);
  EXPECT_FLOAT_EQ(sprite->DxLayer()->Height(), 100);
  EXPECT_FLOAT_EQ(sprite->DxLayer()->Rotation(), 90);
  EXPECT_FLOAT_EQ(sprite->DxLayer()->TranslationX(), 60);
  EXPECT_FLOAT_EQ(sprite->DxLayer()->TranslationY(), 80);
  // The collage variant converts the position in the same way, 10 to 20, and leaves the layer's
  // width alone.
  sprite->CollageRenderSprite({10, 20});
  EXPECT_FLOAT_EQ(sprite->DxLayer()->TranslationX(), 20);
  EXPECT_FLOAT_EQ(sprite->DxLayer()->Width(), 200);

  // A 100 by 50 sprite at the origin has its centre at (50, 25). Turned by 90 degrees it covers 50
  // by 100 around that centre, so it spans 25 to 75 across and -25 to 75 down. The tolerance
  // absorbs the rounding of the trigonometry.
  sprite->CanvasLeft(0);
  sprite->CanvasTop(0);
  EXPECT_NEAR(sprite->MostLeft(), 25, 1e-9);
  EXPECT_NEAR(sprite->MostRight(), 75, 1e-9);
  EXPECT_NEAR(sprite->MostTop(), -25, 1e-9);
  EXPECT_NEAR(sprite->MostBottom(), 75, 1e-9);
}

TEST_F(SpriteViewModelBaseTest, TransparencyIsReadAtTheTruncatedPixel) {
  auto file = WritePicture("Photos/half.png", [] {
    auto picture = Lumiva::Testing::Filled(20, 10, {0, 0, 0, 0});
    for (std::uint32_t x = 0; x < 20; ++x) {
      // Pixels are four bytes each in rows of 20 without padding, so this addresses pixel x of row
      // 3. Setting all four bytes to 255 makes that row opaque white, and the other rows stay
      // transparent.
      auto* p = picture.Bytes().data() + (3 * 20 + x) * 4;
      p[0] = p[1] = p[2] = p[3] = 255;
    }
    return picture;
  }());
  auto sprite = NewSprite();
  auto resource = std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>();
  resource->ItemVFile = file;
  Await(sprite->SetupSprite(resource));
  // The point (10.9, 3.2) truncates to pixel (10, 3) in the opaque row, while 4.2 falls in row 4,
  // which is transparent.
  EXPECT_FALSE(sprite->IsTransparent({10.9, 3.2}));
  EXPECT_TRUE(sprite->IsTransparent({10.9, 4.2}));
}

TEST_F(SpriteViewModelBaseTest, SetImageChangesBannerAndTextureOnlyForAPicture) {
  auto sprite = SetUpSprite(40, 20);
  const auto texture = sprite->DxLayer()->GetTexture();
  const auto banner = sprite->LayerItemModel()->BannerWb();
  // A missing file ends the task without an exception, and both the old texture and the old banner
  // have to remain.
  Await(sprite->SetImage(std::make_shared<Lumiva::IO::VFile>("Photos/missing.png")));
  EXPECT_EQ(sprite->DxLayer()->GetTexture(), texture);
  EXPECT_EQ(sprite->LayerItemModel()->BannerWb(), banner);

  Await(sprite->SetImage(WritePicture("Photos/new.png", Lumiva::Testing::Gradient(60, 30))));
  EXPECT_NE(sprite->DxLayer()->GetTexture(), texture);
  EXPECT_EQ(sprite->DxLayer()->GetTexture()->PixelWidth(), 60.0F);
  ASSERT_NE(sprite->LayerItemModel()->BannerWb(), nullptr);
  // The banner is not the texture's size: a picture 60 pixels wide gives a texture of 60 and a
  // banner of 120.
  EXPECT_EQ(sprite->LayerItemModel()->BannerWb()->PixelWidth(), 120U);
}

TEST_F(SpriteViewModelBaseTest, ATextureTheEngineUnloadsReloadsWhileTheSpriteLives) {
  auto sprite = NewSprite();
  auto resource = std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>();
  resource->ItemVFile = WritePicture("Photos/kept.png", Lumiva::Testing::Filled(160, 120, {0, 0, 255, 255}));
  Await(sprite->SetupSprite(resource));
  // The layer is sized to the picture and placed without centring, so the pixel checked at the
  // end, (80, 60), lies in the middle of the picture.
  sprite->DxLayer()->IsCenterTranslation(false);
  sprite->DxLayer()->Width(160);
  sprite->DxLayer()->Height(120);
  service->Draw();
  sprite->DxLayer()->GetTexture()->Unload();
  // The layer is marked for redrawing so that the next Draw meets the unloaded texture and has it
  // loaded again. That load finishes later, which is why the dispatcher runs until IsLoaded before
  // the pixel is read.
  sprite->DxLayer()->DrawNeeded();
  service->Draw();
  dispatcher->RunUntil([&] { return sprite->DxLayer()->GetTexture()->IsLoaded(); });
  EXPECT_EQ(PresentedPixel(80, 60), (Bgra{0, 0, 255, 255}));
}

TEST_F(SpriteViewModelBaseTest, AnUpdateBannerWithoutADrawingContextIsLoggedNotRaised) {
  auto sprite = SetUpSprite();
  const auto banner = sprite->LayerItemModel()->BannerWb();
  // Banners are drawn through this context. Without it UpdateBanner must not throw, and the banner
  // made during setup stays in place.
  service->Engine()->DrawContext(nullptr);
  EXPECT_NO_THROW(sprite->UpdateBanner());
  EXPECT_EQ(sprite->LayerItemModel()->BannerWb(), banner);
}

TEST_F(SpriteViewModelBaseTest, ARefusedReorderKeepsTheLayerInItsPlace) {
  auto bottom = SetUpSprite();
  auto middle = SetUpSprite();
  auto top = SetUpSprite();
  // ReorderDxLayers counts from the bottom and refuses 2 here although there are three layers; the
  // top place is reached with ReorderDxLayersReverse(0). After both refusals the layer still has
  // index 1 and the count is still 3, so a failed move loses nothing.
  EXPECT_THROW(middle->ReorderDxLayers(2), Platform::Runtime::ArgumentOutOfRangeException);
  EXPECT_THROW(middle->ReorderDxLayersReverse(3), Platform::Runtime::ArgumentOutOfRangeException);
  EXPECT_EQ(middle->GetDxLayerIndexOnEngine(), 1);
  EXPECT_EQ(service->GetDXLayersCount(), 3);
  // The order becomes middle, bottom, top. The reverse move below then gives bottom, top, middle,
  // which is why top ends at index 1.
  middle->ReorderDxLayers(0);
  EXPECT_EQ(middle->GetDxLayerIndexOnEngine(), 0);
  middle->ReorderDxLayersReverse(0);
  EXPECT_EQ(middle->GetDxLayerIndexOnEngine(), 2);
  EXPECT_EQ(top->GetDxLayerIndexOnEngine(), 1);
}

TEST_F(SpriteViewModelBaseTest, GesturesResizeAndTurnKeepingTheScaleFactorsInStep) {
  auto sprite = std::dynamic_pointer_cast<TransformSpriteBase>(SetUpSprite());
  sprite->Width(200);
  sprite->Height(100);
  // Zero for both sizes means a turn alone: the angle reaches the layer, and the width and scale
  // factors stay.
  sprite->OnManipulation({50, 60}, 30, 0, 0);
  EXPECT_FLOAT_EQ(sprite->Width(), 200);
  EXPECT_FLOAT_EQ(sprite->ScaleX(), 1);
  EXPECT_FLOAT_EQ(sprite->DxLayer()->Rotation(), 30);
  // The last two arguments are the new size, not a change to it. Going from 200 by 100 to 100 by
  // 50 gives 0.5 for both factors, and SpriteResize(2) then doubles the current size back to 200
  // by 100.
  sprite->OnManipulation({50, 60}, 30, 100, 50);
  EXPECT_FLOAT_EQ(sprite->ScaleX(), 0.5F);
  EXPECT_FLOAT_EQ(sprite->ScaleY(), 0.5F);
  sprite->SpriteResize(2);
  EXPECT_FLOAT_EQ(sprite->Width(), 200);
  EXPECT_FLOAT_EQ(sprite->Height(), 100);
}

TEST_F(SpriteViewModelBaseTest, ModelIconsAreOnePixelOnAnyFailure) {
  auto sprite = SetUpSprite();
  auto text = std::make_shared<Lumiva::IO::VFile>("Photos/notes.png");
  // The name says PNG but the bytes are plain text, so this case fails on its content and not on a
  // missing file.
  Lumiva::Testing::WriteBytes(folders.Local() / "Photos/notes.png", std::vector<std::uint8_t>{'n', 'o', 't', 'e'});
  struct Case {
    std::string name;
    std::shared_ptr<Lumiva::IO::VFile> file;
  };
  const std::vector<Case> failures = {
      {"no file", nullptr},
      {"a missing file", std::make_shared<Lumiva::IO::VFile>("Photos/missing.png")},
      {"a file that is no picture", text},
  };
  for (const auto& failure : failures) {
    // Every failure gives a usable 1 by 1 icon instead of null or an exception, so callers can
    // show the result without a check.
    const auto icon = Await(sprite->CreateModelIcon(failure.file));
    ASSERT_TRUE(icon) << failure.name;
    EXPECT_EQ(icon->PixelWidth(), 1U) << failure.name;
    EXPECT_EQ(icon->PixelHeight(), 1U) << failure.name;
  }
  const auto photo = WritePicture("Photos/wide.png", Lumiva::Testing::Gradient(60, 30));
  const auto icon = Await(sprite->CreateModelIcon(photo));
  EXPECT_EQ(icon->PixelWidth(), 120U);
  EXPECT_EQ(icon->PixelHeight(), 60U);

  // Without a drawing context even a good picture makes no icon.
  service->Engine()->DrawContext(nullptr);
  EXPECT_EQ(Await(sprite->CreateModelIcon(photo))->PixelWidth(), 1U);
}

TEST_F(SpriteViewModelBaseTest, AResourceImageReplacesThePictureThroughSetImage) {
  auto sprite = SetUpSprite(40, 20);
  Notices notices(*sprite);
  auto resource = std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>();
  resource->ItemVFile = WritePicture("Photos/chosen.png", Lumiva::Testing::Gradient(60, 30));
  // The setter starts SetImage itself and hands back no task. The hook has already been recorded
  // when the setter returns, and LastSetImage is the way to wait for the work before the texture
  // is read.
  sprite->ResourceContextImage(resource);
  EXPECT_EQ(sprite->ResourceContextImage(), resource);
  EXPECT_EQ(notices.Count("ResourceContextImage"), 1);
  ASSERT_EQ(sprite->Calls.back(), "SetImage");
  Await(sprite->LastSetImage);
  EXPECT_EQ(sprite->DxLayer()->GetTexture()->PixelWidth(), 60.0F);
  EXPECT_EQ(sprite->TextureImage()->PixelWidth(), 60);

  const auto calls = sprite->Calls.size();
  // Clearing the resource still raises the notice, but it starts no SetImage, so the last picture
  // stays on the layer.
  sprite->ResourceContextImage(nullptr);
  EXPECT_EQ(sprite->Calls.size(), calls);
  EXPECT_EQ(notices.Count("ResourceContextImage"), 2);
  EXPECT_EQ(sprite->DxLayer()->GetTexture()->PixelWidth(), 60.0F);
}

TEST_F(SpriteViewModelBaseTest, DisposeTakesTheCompanionsAlongAndIsRemembered) {
  auto sprite = NewSprite();
  sprite->CompanionCount = 2;
  Await(sprite->SetupSprite(std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>()));
  // The companions are copied out before disposal, so their textures can still be examined once
  // the sprite has let go of its layers.
  const auto companions = sprite->CompanionLayers();
  ASSERT_EQ(companions.size(), 2U);
  EXPECT_EQ(service->GetDXLayersCount(), 3);
  EXPECT_FALSE(sprite->IsDisposed());
  sprite->Dispose();
  EXPECT_TRUE(sprite->IsDisposed());
  EXPECT_EQ(service->GetDXLayersCount(), 0);
  for (const auto& companion : companions) EXPECT_FALSE(companion->GetTexture()->IsLoaded());
}

TEST_F(SpriteViewModelBaseTest, ASetUpThatFailsLeavesNoCompanionBehind) {
  auto sprite = NewSprite();
  sprite->CompanionCount = 1;
  // The exception has to reach whoever awaits the setup, and by then neither the sprite's own
  // layer nor its companion may be left in the engine.
  sprite->FailAt = "ApplyInitialSettings";
  EXPECT_THROW(
      Await(sprite->SetupSprite(std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>())),
      Platform::Runtime::InvalidOperationException);
  EXPECT_EQ(service->GetDXLayersCount(), 0);
}

TEST_F(SpriteViewModelBaseTest, ASpritesLayersCountAndMoveAsOneBlock) {
  const auto make = [this](int companions) {
    auto sprite = NewSprite();
    sprite->CompanionCount = companions;
    Await(sprite->SetupSprite(std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>()));
    return sprite;
  };
  auto bottom = make(0);
  // The sketch background's hook: a marked layer directly above the bottom one takes no place.
  auto background = bottom->NewLayer();
  // Added while the bottom sprite is alone, so it lands directly above it. Marking it as unplaced
  // keeps it out of the block count and out of the sprites' indexes.
  service->AddLayer(background);
  service->Blocks().Mark(background, UnplacedLayer::SketchBackground);
  auto middle = make(2);
  auto top = make(1);

  // Later steps rely on these positions: the four entries here, then m1 and m2 at 4 and 5, then t1
  // at 6.
  std::vector<std::pair<std::shared_ptr<Inkora::Layer>, std::string>> names = {
      {bottom->DxLayer(), "B"}, {background, "bg"}, {middle->DxLayer(), "M"}, {top->DxLayer(), "T"}};
  for (std::size_t i = 0; i < 2; ++i) names.emplace_back(middle->CompanionLayers()[i], "m" + std::to_string(i + 1));
  names.emplace_back(top->CompanionLayers()[0], "t1");
  // The engine's layers from the bottom.
  const auto order = [&] {
    // Each engine place starts as "?", so a layer that is not in the list would show up in the
    // text. Layers that are not in the engine report a negative index and are skipped.
    std::vector<std::string> layers(static_cast<std::size_t>(service->GetDXLayersCount()), "?");
    for (const auto& [layer, name] : names)
      if (const auto index = service->GetLayerIndexOnEngine(layer); index >= 0) layers[static_cast<std::size_t>(index)] = name;
    std::string text;
    for (const auto& name : layers) text += (text.empty() ? "" : " ") + name;
    return text;
  };
  ASSERT_EQ(order(), "B bg M m1 m2 T t1");
  // Seven layers form three blocks. The middle sprite's own layer is third in the engine, yet its
  // index is 1, because indexes count blocks and skip the marked background.
  EXPECT_EQ(service->Blocks().Count(), 3);
  EXPECT_EQ(bottom->GetDxLayerIndexOnEngine(), 0);
  EXPECT_EQ(middle->GetDxLayerIndexOnEngine(), 1);
  EXPECT_EQ(top->GetDxLayerIndexOnEngine(), 2);

  EXPECT_THROW(middle->ReorderDxLayers(2), Platform::Runtime::ArgumentOutOfRangeException);
  EXPECT_THROW(middle->ReorderDxLayersReverse(3), Platform::Runtime::ArgumentOutOfRangeException);
  EXPECT_EQ(order(), "B bg M m1 m2 T t1");

  // The whole block moves, companions included and in their old order, and the background stays
  // directly above the bottom sprite.
  middle->ReorderDxLayersReverse(0);
  EXPECT_EQ(order(), "B bg T t1 M m1 m2");
  EXPECT_EQ(middle->GetDxLayerIndexOnEngine(), 2);
  middle->ReorderDxLayers(1);
  EXPECT_EQ(order(), "B bg M m1 m2 T t1");
  top->ReorderDxLayers(1);
  EXPECT_EQ(order(), "B bg T t1 M m1 m2");
  EXPECT_EQ(top->GetDxLayerIndexOnEngine(), 1);

  // A companion added later goes directly above the block, under the sprites above it.
  auto added = top->NewLayer();
  names.emplace_back(added, "t2");
  top->AddCompanionLayer(added);
  EXPECT_EQ(order(), "B bg T t1 t2 M m1 m2");
  EXPECT_EQ(service->Blocks().Count(), 3);
  // Entry 6 is t1. The remaining companion closes up directly above its sprite's layer, and the
  // blocks above are untouched.
  top->RemoveCompanionLayer(names[6].first);
  EXPECT_EQ(order(), "B bg T t2 M m1 m2");
  EXPECT_EQ(top->CompanionLayers(), std::vector<std::shared_ptr<Inkora::Layer>>{added});

  // Only a sprite whose layer is in the picture takes companions.
  auto stray = bottom->NewLayer();
  // With its own layer gone the sprite has no block to extend, so the call throws and the stray
  // layer is not added to the engine.
  top->DisposeDxLayerAndRemoveFromEngine(top->DxLayer());
  EXPECT_THROW(top->AddCompanionLayer(stray), Platform::Runtime::InvalidOperationException);
  EXPECT_EQ(service->GetLayerIndexOnEngine(stray), -1);
}
