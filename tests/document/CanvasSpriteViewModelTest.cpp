/*
 * Exercises the background canvas: its place at the bottom of the layers, the board sizes it
 * accepts, its gradient, and the patterns it loads from packaged, local and web addresses. Sprites
 * are made through the factory from a resource with an optional picture and settings bag, and
 * results are read from the layer, the gradient record, the board and the log. Pattern loads run
 * as tasks under a busy indicator, so tests await them or let them settle before checking. Gated
 * server replies fix the order in which overlapping loads end.
 */
#include "editor/document/CanvasSpriteViewModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "SpriteKindTest.h"
#include "editor/document/CanvasValues.h"
#include "engine/brushes/GradientBrushInfo.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/Colors.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/media/SolidColorBrush.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using Platform::Graphics::Color;
using Platform::Graphics::Testing::MatchesGolden;

namespace {

constexpr const char* PackagedCanvas = "ms-appx:///Assets/resources/canvas/canvas_512x512.png";
// Used for sizes and ratios that pass a careless range check, since not-a-number is false in every
// ordered comparison.
const float NaN = std::numeric_limits<float>::quiet_NaN();

std::shared_ptr<Platform::UI::SolidColorBrush> BrushOf(Color color) {
  return std::make_shared<Platform::UI::SolidColorBrush>(color);
}

class CanvasSpriteTest : public SpriteKindTest {
 protected:
  void SetUp() override {
    SpriteKindTest::SetUp();
    CanvasSpriteViewModel::RegisterKind();
    // Patterns in these tests have different widths, so the texture's width tells which one is
    // shown; this one is 8.
    ServePng("/pattern.png", Lumiva::Testing::Filled(8, 8, {0, 0, 255, 255}));
  }
  void TearDown() override {
    // The factory's registrations are not tied to the fixture object, so the kind is taken out
    // again before the next test.
    SpriteFactory::Unregister("CanvasSpriteViewModel");
    SpriteKindTest::TearDown();
  }

  // A null file stands for a colour or gradient canvas, which has no picture of its own.
  static std::shared_ptr<ResourceContext> Canvas(std::shared_ptr<Lumiva::IO::VFile> file,
                                                 std::shared_ptr<ResourceSettings> bag = nullptr) {
    auto resource = std::make_shared<ResourceContext>();
    resource->ResourceItemType = ResourceItemType::Canvas;
    resource->ItemVFile = std::move(file);
    resource->ResourceInitialSettings = std::move(bag);
    return resource;
  }
  static std::shared_ptr<ResourceContext> Packaged(std::shared_ptr<ResourceSettings> bag = nullptr) {
    return Canvas(std::make_shared<Lumiva::IO::VFile>(PackagedCanvas), std::move(bag));
  }
  std::shared_ptr<CanvasSpriteViewModel> Create(const std::shared_ptr<ResourceContext>& resource) {
    return std::dynamic_pointer_cast<CanvasSpriteViewModel>(
        Await(SpriteFactory::CreateSprite(resource, common, service, std::nullopt)));
  }
  CanvasSize Board() const { return service->SwapChainCurrentSize(); }
  // Waits for a load the sprite started itself.
  void SettleLoads() {
    // Setters and settings hand back no task to await. The indicator going away marks the end of
    // the load, and the second call runs whatever is still queued after it.
    dispatcher->RunUntil([&] { return !indicator->IsShown(); });
    dispatcher->RunUntilIdle();
  }
};

}  // namespace

TEST_F(CanvasSpriteTest, ConstructionAndSetUpGiveTheBackgroundItsPlaceAtTheBottom) {
  // Built without the factory, so these checks see the constructor's defaults before any set-up
  // has run.
  auto canvas = std::make_shared<CanvasSpriteViewModel>(ToolType::Canvas, common, service);
  EXPECT_FALSE(canvas->IsNotCanvas());
  EXPECT_FALSE(canvas->IsDeletable());
  EXPECT_FLOAT_EQ(canvas->Depth(), 50);
  EXPECT_EQ(canvas->FirstGradientStop()->Color(), Platform::Graphics::Colors::White());
  EXPECT_EQ(canvas->SecondGradientStop()->Color(), Platform::Graphics::Colors::White());
  ASSERT_TRUE(canvas->GradientBrushInfo());

  auto other = SetUpSprite();
  auto placed = Create(Packaged());
  // The other sprite was there first and still ends up above: set-up puts the canvas at index 0
  // and pushes the rest up.
  EXPECT_EQ(service->GetLayerIndexOnEngine(placed->DxLayer()), 0);
  EXPECT_EQ(service->GetLayerIndexOnEngine(other->DxLayer()), 1);
  EXPECT_EQ(placed->DxLayer()->TexturePixelWidth(), 512);
  EXPECT_EQ(placed->LayerItemModel()->BannerType(), LayerModelType::BannerSVG);
  EXPECT_EQ(placed->LayerItemModel()->ToolType(), ToolType::Canvas);
  EXPECT_EQ(placed->CalculateUwpSizes({10, 10}, {20, 20}), CanvasSize());

  placed->Width(100);
  placed->Height(50);
  // The first argument is the area to centre in: (300 - 100) ÷ 2 = 100 and (200 - 50) ÷ 2 = 75.
  // The four other points have no influence on the result.
  placed->CalculatePositions({300, 200}, {1, 1}, {2, 2}, {3, 3}, {4, 4});
  EXPECT_DOUBLE_EQ(placed->CanvasLeft(), 100);
  EXPECT_DOUBLE_EQ(placed->CanvasTop(), 75);

  // A colour or gradient canvas comes without a picture: it gets one of the board's first size.
  auto plain = Create(Canvas(nullptr));
  EXPECT_EQ(plain->DxLayer()->TexturePixelWidth(), Width);
  EXPECT_EQ(plain->DxLayer()->TexturePixelHeight(), Height);
  // The newest canvas goes to the bottom too, below the canvas placed before it.
  EXPECT_EQ(service->GetLayerIndexOnEngine(plain->DxLayer()), 0);
}

TEST_F(CanvasSpriteTest, BoardRequestsAboveTheLimitOrOutOfRangeAreRefusedWithTheTwoNotices) {
  service->SetUpEngine(CanvasSize(1920, 1080));
  auto canvas = Create(Packaged());
  std::vector<std::string> notices;
  // Collects the names of the changed properties, since the notices are the visible sign of a
  // refusal.
  canvas->PropertyChanged().add([&](auto&&, const auto& args) { notices.push_back(args.PropertyName()); });
  struct Case {
    bool locked;
    bool width;  // else the height is entered
    float value;
    std::optional<CanvasSize> board;  // none: refused
  };
  // The cases run in order on one canvas, so each starts from the board the one before it left.
  // The locked 960 comes last and keeps the 16:9 of 3840 × 2160, which gives 960 × 540.
  const std::vector<Case> cases = {
      {true, true, 4000, std::nullopt},  // 4000 × 2250
      {true, true, 0, std::nullopt},
      {true, true, -5, std::nullopt},
      {true, false, NaN, std::nullopt},
      {false, false, std::numeric_limits<float>::infinity(), std::nullopt},
      {false, true, 0.5F, std::nullopt},
      {false, true, 3840, CanvasSize(3840, 1080)},
      {false, false, 2161, std::nullopt},
      {false, false, 2160, CanvasSize(3840, 2160)},  // exactly the limit
      {true, true, 960, CanvasSize(960, 540)},
  };
  for (const auto& c : cases) {
    canvas->IsSpriteDimensionLocked(c.locked);
    notices.clear();
    const CanvasSize before = Board();
    if (c.width)
      canvas->SetPxWidthFromSpriteDimension(c.value);
    else
      canvas->SetPxHeightFromSpriteDimension(c.value);
    if (c.board) {
      EXPECT_EQ(Board(), *c.board) << c.value;
      EXPECT_TRUE(notices.empty()) << c.value;
    } else {
      EXPECT_EQ(Board(), before) << c.value;
      // Both names are raised although the size did not change, so that fields bound to them read
      // the real values again in place of the refused entry.
      EXPECT_EQ(notices, (std::vector<std::string>{"PixelWidth", "PixelHeight"})) << c.value;
    }
    // At the limit the board is still accepted, but both sides already report as large.
    if (c.value == 2160) {
      EXPECT_TRUE(canvas->CheckSizes());
      EXPECT_TRUE(canvas->IsWidthLarge());
      EXPECT_TRUE(canvas->IsHeightLarge());
      EXPECT_FLOAT_EQ(canvas->PixelWidth(), 3840);
      EXPECT_FLOAT_EQ(canvas->PixelHeight(), 2160);
    }
  }
  EXPECT_FALSE(canvas->CheckSizes());
  // A zero size asks for the board's first size, the fixture's, and not the 1920 × 1080 set at the
  // start of this test.
  canvas->UpdateDrawingBoardSize(CanvasSize(0, 0));
  EXPECT_EQ(Board(), CanvasSize(Width, Height));
}

TEST_F(CanvasSpriteTest, BoardSizesInTheSettingsOutOfBoundsAreSkippedAndLogged) {
  struct Case {
    const char* key;
    CanvasSize value;
    std::optional<CanvasSize> board;  // none: skipped and logged
  };
  const std::vector<Case> cases = {
      {ResourceSettings::Size, CanvasSize(100000, 100000), std::nullopt},
      {ResourceSettings::Size, CanvasSize(-4, 300), std::nullopt},
      {ResourceSettings::Size, CanvasSize(NaN, 300), std::nullopt},
      {ResourceSettings::Size, CanvasSize(800, 600), CanvasSize(800, 600)},
      {ResourceSettings::Size, CanvasSize(0, 0), CanvasSize(Width, Height)},
      {ResourceSettings::CanvasInitialSize, CanvasSize(-1, 5), std::nullopt},
      {ResourceSettings::CanvasInitialSize, CanvasSize(640, 480), CanvasSize(640, 480)},
  };
  for (const auto& c : cases) {
    // Every case starts from the same board, so a skipped size is recognised by 1920 × 1080 still
    // being there.
    service->SetUpEngine(CanvasSize(1920, 1080));
    const auto logged = Logged();
    auto canvas = Create(Packaged(Bag({{c.key, c.value}})));
    EXPECT_EQ(Board(), c.board.value_or(CanvasSize(1920, 1080))) << c.key << " " << c.value.Width;
    // A skipped size adds exactly one log entry and an accepted one adds none. The size 0 × 0
    // counts as accepted and means the first size.
    EXPECT_EQ(Logged(), logged + (c.board ? 0 : 1)) << c.key << " " << c.value.Width;
    canvas->Dispose();
  }
  // The last case set the initial size, and that value also became the source size.
  EXPECT_EQ(service->SwapChainSourceSize(), CanvasSize(640, 480));

  // A value that is no size fails the set-up, and no layer is left behind.
  const auto count = service->GetDXLayersCount();
  for (const char* key : {ResourceSettings::Size, ResourceSettings::CanvasInitialSize}) {
    // Text in place of a size is a wrong type, not a value out of bounds, so it throws where the
    // cases above are skipped.
    EXPECT_THROW(Create(Packaged(Bag({{key, std::string("800 600")}}))), Platform::Runtime::InvalidCastException);
    EXPECT_EQ(service->GetDXLayersCount(), count);
  }
}

TEST_F(CanvasSpriteTest, TheTemplateRatioNarrowsTheSideAcrossTheBoardAndOnlyARatioAboveZeroCounts) {
  // The height without a template ratio is the measure for all cases below.
  const float height = Create(Packaged())->Height();
  const auto logged = Logged();
  auto halved = Create(Packaged(Bag({{ResourceSettings::IsTemplate, true}, {ResourceSettings::TemplateBackgroundRatio, 2.0F}})));
  // The ratio divides the side, so 2 gives half of the normal height.
  EXPECT_FLOAT_EQ(halved->Height(), height / 2);
  for (float ratio : {0.0F, -1.0F, NaN}) {
    auto kept = Create(Packaged(Bag({{ResourceSettings::IsTemplate, true}, {ResourceSettings::TemplateBackgroundRatio, ratio}})));
    EXPECT_FLOAT_EQ(kept->Height(), height) << ratio;
  }
  // One entry for each of the three refused ratios, and none for the valid one.
  EXPECT_EQ(Logged(), logged + 3);
  // Without "IsTemplate" the ratio is not read.
  EXPECT_FLOAT_EQ(Create(Packaged(Bag({{ResourceSettings::TemplateBackgroundRatio, 2.0F}})))->Height(), height);
}

TEST_F(CanvasSpriteTest, TheGradientRunsAlongTheBoardsDiagonalWithItsMiddleColourAndDepth) {
  service->SetUpEngine(CanvasSize(1000, 1000));
  auto canvas = Create(Canvas(nullptr));
  canvas->FirstGradientStop(BrushOf(Color::FromArgb(255, 10, 20, 31)));
  canvas->SecondGradientStop(BrushOf(Color::FromArgb(255, 20, 30, 40)));
  const auto& gradient = *canvas->GradientBrushInfo();
  // On a square board the diagonal gives 135 degrees, and this is the base the user's angle is
  // added to.
  EXPECT_FLOAT_EQ(gradient.m_angle(), 135);
  EXPECT_EQ(gradient.m_firstColor(), Color::FromArgb(255, 10, 20, 31));
  EXPECT_EQ(gradient.m_secondColor(), Color::FromArgb(255, 20, 30, 40));
  // Each channel is the mean of the two stops in whole numbers: (10 + 20) ÷ 2 = 15, (20 + 30) ÷ 2
  // = 25, and (31 + 40) ÷ 2 = 35.5, which is cut to 35.
  EXPECT_EQ(gradient.m_middleColor(), Color::FromArgb(255, 15, 25, 35));
  EXPECT_FLOAT_EQ(gradient.m_gradientStop(), 50);
  // The gradient keeps two widths: the board's, here 1000, and that of the texture it is painted
  // on, which is still the first size.
  EXPECT_DOUBLE_EQ(gradient.m_width(), 1000);
  EXPECT_DOUBLE_EQ(gradient.m_imageWidth(), Width);
  EXPECT_EQ(canvas->DxLayer()->FillColor(), Platform::Graphics::Colors::Transparent());
  EXPECT_EQ(canvas->DxLayer()->Brushes().size(), 1u);
  EXPECT_TRUE(canvas->HasChanges());

  canvas->Angle(0);
  EXPECT_FLOAT_EQ(gradient.m_angle(), 135);
  canvas->Angle(300);
  // 135 + 300 = 435, so code that reads this angle must cope with values above 360.
  EXPECT_FLOAT_EQ(gradient.m_angle(), 435);  // not wrapped
  canvas->Depth(50);
  EXPECT_FLOAT_EQ(gradient.m_gradientStop(), 0.5F);
  canvas->Depth(0);
  // Depth 50 became 0.5, but depth 0 stops at 0.2 and not at zero.
  EXPECT_FLOAT_EQ(gradient.m_gradientStop(), 0.2F);
  // After all these changes there is still one brush, so a repaint replaces the waiting one and
  // does not pile up.
  EXPECT_EQ(canvas->DxLayer()->Brushes().size(), 1u);
}

TEST_F(CanvasSpriteTest, ATransparentFirstColourLeavesTheGradientAndTheAngleWaitsForOne) {
  auto canvas = Create(Canvas(nullptr));
  // No gradient yet: the angle is stored and the picture stays as it is.
  const auto untouched = Frame();
  canvas->Angle(30);
  EXPECT_TRUE(canvas->DxLayer()->Brushes().empty());
  EXPECT_EQ(Frame(), untouched);

  canvas->FirstGradientStop(BrushOf(Color::FromArgb(255, 200, 0, 0)));
  canvas->SecondGradientStop(BrushOf(Color::FromArgb(255, 0, 0, 200)));
  const auto painted = Frame();
  const auto& gradient = *canvas->GradientBrushInfo();
  // While the first colour is transparent, neither the new depth nor the new second colour reaches
  // the gradient record. It keeps the red and blue painted before.
  canvas->FirstGradientStop(BrushOf(Platform::Graphics::Colors::Transparent()));
  canvas->Depth(80);
  canvas->SecondGradientStop(BrushOf(Color::FromArgb(255, 0, 200, 0)));
  EXPECT_EQ(gradient.m_firstColor(), Color::FromArgb(255, 200, 0, 0));
  EXPECT_EQ(gradient.m_secondColor(), Color::FromArgb(255, 0, 0, 200));
  EXPECT_FLOAT_EQ(gradient.m_gradientStop(), 50);
  // The earlier frame has used up its brush, so an empty list means that none of the three setters
  // asked for a repaint.
  EXPECT_TRUE(canvas->DxLayer()->Brushes().empty());
  EXPECT_EQ(Frame(), painted);
  // The angle still repaints.
  canvas->Angle(90);
  // Read before the next frame, while the brush for the new angle is still waiting.
  EXPECT_EQ(canvas->DxLayer()->Brushes().size(), 1u);
  EXPECT_NE(Frame(), painted);
}

TEST_F(CanvasSpriteTest, AGradientCanvasIsPaintedAsItsGoldenPicture) {
  auto canvas = Create(Canvas(nullptr));
  // Where the canvas view puts it: covering the board, centred.
  canvas->SetUwpSizes({});
  EXPECT_FLOAT_EQ(canvas->Width(), Width);
  EXPECT_FLOAT_EQ(canvas->Height(), Height);
  // The centre is given, so the canvas covers the board exactly; the golden picture depends on
  // this placement.
  canvas->RenderSprite({Width / 2, Height / 2});
  canvas->FirstGradientStop(BrushOf(Color::FromArgb(255, 230, 60, 20)));
  canvas->SecondGradientStop(BrushOf(Color::FromArgb(255, 20, 80, 220)));
  canvas->Depth(30);
  canvas->Angle(20);
  service->Draw();
  EXPECT_TRUE(MatchesGolden(*panel->FrontBuffer(), "canvas_gradient"));
}

TEST_F(CanvasSpriteTest, APatternBecomesTheTextureUnderTheIndicator) {
  auto canvas = Create(Packaged());
  // A solid colour goes first, so that the pattern's clearing of the fill to transparent can be
  // seen below.
  canvas->ColorBrush(BrushOf(Color::FromArgb(255, 0, 128, 0)));
  // Lowered by hand because the colour has just raised it; the check further down then speaks for
  // the pattern alone.
  canvas->HasChanges(false);
  Await(canvas->SetPattern(Url("/pattern.png")));
  EXPECT_EQ(canvas->DxLayer()->TexturePixelWidth(), 8);
  // The layer and the sprite's texture image have to share one object, not two equal copies.
  EXPECT_EQ(canvas->DxLayer()->GetTexture(), canvas->TextureImage()->InnerUImage());
  EXPECT_DOUBLE_EQ(canvas->GradientBrushInfo()->m_imageWidth(), 8);
  EXPECT_EQ(canvas->DxLayer()->FillColor(), Platform::Graphics::Colors::Transparent());
  EXPECT_TRUE(canvas->HasChanges());
  EXPECT_EQ(indicator->TimesShown(), 1);
  EXPECT_FALSE(indicator->IsShown());
  // The user's own pick may be an absolute path.
  WritePicture("Patterns/mine.png", Lumiva::Testing::Filled(5, 5, {0, 255, 0, 255}));
  // The setter starts the load itself and returns nothing to await.
  canvas->PatternUrl((folders.Local() / "Patterns/mine.png").string());
  SettleLoads();
  EXPECT_EQ(canvas->DxLayer()->TexturePixelWidth(), 5);
}

TEST_F(CanvasSpriteTest, APatternThatCannotBeHadLeavesTheTextureAndIsLogged) {
  // The server answers this request normally, but the bytes are no picture, so the failure comes
  // at decoding and not at the download.
  Serve("/broken.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
  auto canvas = Create(Packaged());
  const auto texture = canvas->DxLayer()->GetTexture();
  // Undecodable data, an absent web file, a relative path and an absent packaged file all end
  // alike: the task completes without throwing, the old texture object stays, one entry is logged
  // and the indicator is hidden.
  for (const std::string& url : {Url("/broken.png"), Url("/missing.png"), std::string("relative/pattern.png"),
                                std::string("ms-appx:///Assets/none.png")}) {
    const auto logged = Logged();
    Await(canvas->SetPattern(url));
    EXPECT_EQ(canvas->DxLayer()->GetTexture(), texture) << url;
    EXPECT_EQ(Logged(), logged + 1) << url;
    EXPECT_FALSE(indicator->IsShown()) << url;
  }
  // With no shop registered, a web pattern is no file.
  LumivaPro::Network::IGeneralDownloader::Shop(nullptr);
  const auto logged = Logged();
  Await(canvas->SetPattern(Url("/pattern.png")));
  EXPECT_EQ(canvas->DxLayer()->GetTexture(), texture);
  EXPECT_EQ(Logged(), logged + 1);
  // The server does have this pattern, so a count of zero shows that no request was made at all.
  EXPECT_EQ(server.CountRequests("/pattern.png"), 0u);
}

TEST_F(CanvasSpriteTest, ASlowPatternOvertakenByANewerOneNeverShows) {
  auto& slowReply = NewGate();
  ServePng("/slow.png", Lumiva::Testing::Filled(4, 4, {255, 0, 0, 255}), &slowReply);
  ServePng("/fast.png", Lumiva::Testing::Filled(6, 6, {0, 255, 0, 255}));
  auto canvas = Create(Packaged());
  // Both loads are started before either is awaited, so the older one is still open when the newer
  // one finishes.
  auto slow = canvas->SetPattern(Url("/slow.png"));
  auto fast = canvas->SetPattern(Url("/fast.png"));
  Await(fast);
  const auto shown = canvas->DxLayer()->GetTexture();
  EXPECT_EQ(canvas->DxLayer()->TexturePixelWidth(), 6);
  slowReply.Open();
  Await(slow);
  // The late result is dropped by order of request, not of arrival: the same texture object is
  // still in place.
  EXPECT_EQ(canvas->DxLayer()->GetTexture(), shown);
  EXPECT_EQ(canvas->DxLayer()->TexturePixelWidth(), 6);
  // The overtaken load also has to give back its hold on the indicator, or it would stay up for
  // good.
  EXPECT_FALSE(indicator->IsShown());
}

TEST_F(CanvasSpriteTest, ABackgroundInTheSettingsIsOutsideInputAndTheColourComesFirst) {
  WritePicture("Patterns/local.png", Lumiva::Testing::Filled(10, 10, {0, 0, 255, 255}));
  struct Case {
    std::string address;
    std::optional<float> textureWidth;  // none: refused
  };
  const std::vector<Case> cases = {
      {"/etc/x.png", std::nullopt},
      {"etc/x.png", std::nullopt},
      {"file:///etc/x.png", std::nullopt},
      {"ms-appdata:///local/../x.png", std::nullopt},
      {"ms-appdata:///local/Patterns/local.png", 10.0F},
      {Url("/pattern.png"), 8.0F},
  };
  // An absolute path is refused here although the pattern setter accepts one: an address from the
  // settings may name app data, without climbing out of it, or the web. A refusal keeps the
  // packaged picture of 512 pixels and the red fill.
  for (const auto& c : cases) {
    const auto logged = Logged();
    auto canvas = Create(Packaged(Bag({{ResourceSettings::Color, std::string("#FF0000")},
                                       {ResourceSettings::Background, c.address}})));
    SettleLoads();
    if (c.textureWidth) {
      EXPECT_EQ(canvas->PatternUrl(), c.address);
      EXPECT_EQ(canvas->DxLayer()->TexturePixelWidth(), *c.textureWidth) << c.address;
      // The colour went first; the pattern then cleared the fill.
      EXPECT_EQ(canvas->DxLayer()->FillColor(), Platform::Graphics::Colors::Transparent()) << c.address;
      EXPECT_EQ(Logged(), logged) << c.address;
    } else {
      // A refused address is not stored either, so it cannot be read back or loaded later.
      EXPECT_FALSE(canvas->PatternUrl()) << c.address;
      EXPECT_EQ(canvas->DxLayer()->TexturePixelWidth(), 512) << c.address;
      EXPECT_EQ(canvas->DxLayer()->FillColor(), Color::FromArgb(255, 255, 0, 0)) << c.address;
      EXPECT_EQ(Logged(), logged + 1) << c.address;
    }
    canvas->Dispose();
  }
}

TEST_F(CanvasSpriteTest, ResetBringsBackThePackagedPictureAndTheFirstBoard) {
  auto canvas = Create(Packaged());
  EXPECT_TRUE(canvas->NeedHide());
  Await(canvas->SetPattern(Url("/pattern.png")));
  // Unlocked, so that the width changes alone and the board becomes 800 wide at its first height.
  canvas->IsSpriteDimensionLocked(false);
  canvas->SetPxWidthFromSpriteDimension(800);
  ASSERT_EQ(Board(), CanvasSize(800, Height));
  // Once the canvas has been changed it counts as visible content and is no longer hidden.
  EXPECT_FALSE(canvas->NeedHide());

  Await(canvas->Reset());
  EXPECT_EQ(canvas->DxLayer()->TexturePixelWidth(), 512);
  EXPECT_EQ(canvas->DxLayer()->GetTexture(), canvas->TextureImage()->InnerUImage());
  EXPECT_EQ(Board(), CanvasSize(Width, Height));
  // A reset returns to the starting state, so it clears the change mark and does not count as an
  // edit.
  EXPECT_FALSE(canvas->HasChanges());
  EXPECT_TRUE(canvas->NeedHide());

  // A colour alone is enough to make the canvas count as used, even with the packaged picture
  // still in place.
  canvas->ColorBrush(BrushOf(Color::FromArgb(255, 0, 0, 255)));
  EXPECT_FALSE(canvas->NeedHide());

  // A canvas of another folder is never hidden; one without a file is reset to a clear picture.
  WritePicture("Canvas/mine.png", Lumiva::Testing::Filled(12, 12, {9, 9, 9, 255}));
  EXPECT_FALSE(Create(Canvas(std::make_shared<Lumiva::IO::VFile>("Canvas/mine.png")))->NeedHide());
  auto plain = Create(Canvas(nullptr));
  Await(plain->SetPattern(Url("/pattern.png")));
  Await(plain->Reset());
  // The clear picture has the board's first width again, so the pattern's 8 pixels are gone.
  EXPECT_EQ(plain->DxLayer()->TexturePixelWidth(), Width);
}

TEST_F(CanvasSpriteTest, AFailedResetChangesNothingAndReachesTheCaller) {
  WritePicture("Canvas/gone.png", Lumiva::Testing::Filled(12, 12, {9, 9, 9, 255}));
  auto canvas = Create(Canvas(std::make_shared<Lumiva::IO::VFile>("Canvas/gone.png")));
  Await(canvas->SetPattern(Url("/pattern.png")));
  const auto texture = canvas->DxLayer()->GetTexture();
  canvas->IsSpriteDimensionLocked(false);
  canvas->SetPxWidthFromSpriteDimension(800);
  // Removed after the canvas has loaded it, so the reset is the step that fails.
  std::filesystem::remove(folders.Local() / "Canvas/gone.png");
  // Unlike a failed pattern, which is only logged, a failed reset throws to the caller. Texture,
  // board size and change mark must all still be as before, with nothing half reset.
  EXPECT_ANY_THROW(Await(canvas->Reset()));
  EXPECT_EQ(canvas->DxLayer()->GetTexture(), texture);
  EXPECT_EQ(Board(), CanvasSize(800, Height));
  EXPECT_TRUE(canvas->HasChanges());
}

TEST_F(CanvasSpriteTest, ALoadEndingAfterDisposalChangesNothing) {
  auto& reply = NewGate();
  ServePng("/late.png", Lumiva::Testing::Filled(4, 4, {255, 0, 0, 255}), &reply);
  auto canvas = Create(Packaged());
  auto load = canvas->SetPattern(Url("/late.png"));
  const auto texture = canvas->DxLayer()->GetTexture();
  // The reply is still held at this point, so the load is sure to end after the disposal.
  canvas->Dispose();
  reply.Open();
  // The late load has to complete quietly: no exception, no new texture, and the indicator
  // released.
  Await(load);
  EXPECT_EQ(canvas->DxLayer()->GetTexture(), texture);
  EXPECT_FALSE(indicator->IsShown());
}
