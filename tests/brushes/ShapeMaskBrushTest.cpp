// The shape mask brush: a background cut to a transformed mask.
#include <gtest/gtest.h>

#include "PictureBrushesTestSupport.h"
#include "engine/brushes/GradientMaskBrush.h"
#include "engine/brushes/RunOutBrush.h"
#include "engine/brushes/ShapeMaskBrush.h"
#include "engine/brushes/TinyPlanetBrush.h"

using namespace Inkora;
using namespace Inkora::Testing;
using namespace Platform::Graphics;
using Platform::Graphics::Testing::MatchesGolden;
using Platform::Graphics::Testing::PixelAt;

namespace {

// Checks the shape mask brush by drawing it and reading pixels back. Record fills a settings
// record with the background, a mask and unit scales, and Cut draws a new brush from that record
// into a 64 by 48 layer. Tests change the record between draws and compare the result with the
// background, a golden picture or another draw, or read FinalImage back from the record. The last
// test also runs the gradient mask, run-out and tiny planet brushes, comparing a long-lived brush
// of each kind with a new one.
class ShapeMaskBrushTest : public ::testing::Test {
 protected:
  std::shared_ptr<ShapeMaskBrushInfo> Record(std::shared_ptr<XUImage> mask) {
    auto info = std::make_shared<ShapeMaskBrushInfo>();
    info->BackgroundImage(background);
    info->MaskImage(std::move(mask));
    info->ScaleX(1);
    info->ScaleY(1);
    info->ScaleBackX(1);
    info->ScaleBackY(1);
    return info;
  }
  // Makes a new brush per call, so two cuts of one record share nothing but the record. The
  // completion check does not stop the test, and the picture is returned even when it fails.
  std::shared_ptr<Bitmap> Cut(const std::shared_ptr<ShapeMaskBrushInfo>& info, bool invert = false) {
    auto brush = std::make_shared<ShapeMaskBrush>(info);
    brush->Isinvert(invert);
    const auto drawn = DrawInLayer(context, brush, {64, 48}, {0, 255, 0, 255});
    EXPECT_EQ(drawn.completions, 1);
    return drawn.picture;
  }

  // Must stay declared before background and opaque: members are initialised in declaration order,
  // and both pictures are made with this context.
  std::shared_ptr<DrawingContext> context = std::make_shared<DrawingContext>();
  std::shared_ptr<XUImage> background = ScenePicture(context, 64, 48);
  std::shared_ptr<XUImage> opaque = FilledImage(context, 64, 48, {0, 0, 0, 255});
};

}  // namespace

TEST_F(ShapeMaskBrushTest, UnitScalesCentreTheMaskAtItsOwnSize) {
  // A 20 by 16 mask centred in 64 by 48 covers x 22 to 41 and y 16 to 31. So (23, 17) and (41, 31)
  // lie inside and show the background, while (20, 17) is left of the mask and (23, 33) is below
  // it.
  const auto cut = Cut(Record(FilledImage(context, 20, 16, {0, 0, 0, 255})));
  EXPECT_EQ(PixelAt(*cut, 23, 17), PixelAt(*background->GetBitmap(), 23, 17));
  EXPECT_EQ(PixelAt(*cut, 41, 31), PixelAt(*background->GetBitmap(), 41, 31));
  EXPECT_EQ(PixelAt(*cut, 20, 17).a, 0);
  EXPECT_EQ(PixelAt(*cut, 23, 33).a, 0);
}

TEST_F(ShapeMaskBrushTest, RotationsTakeWholeDegreesSkewsDoNot) {
  // Starts each variant from a new record and a 30 by 12 mask, so settings from one variant cannot
  // reach the next. The mask is not square, which lets a turn or skew show in the pixels.
  const auto with = [&](const std::function<void(ShapeMaskBrushInfo&)>& set) {
    auto info = Record(FilledImage(context, 30, 12, {0, 0, 0, 255}));
    set(*info);
    return Cut(info);
  };
  // The fraction is cut off, not rounded: 45.9 must draw exactly like 45, where rounding would
  // give 46. The skew check below expects the opposite, that the fraction changes the picture.
  EXPECT_EQ(LargestDifference(*with([](ShapeMaskBrushInfo& i) { i.RotateAngle(45.9); }),
                              *with([](ShapeMaskBrushInfo& i) { i.RotateAngle(45); })),
            0);
  EXPECT_GT(LargestDifference(*with([](ShapeMaskBrushInfo& i) { i.SkewX(45.9); }),
                              *with([](ShapeMaskBrushInfo& i) { i.SkewX(45); })),
            0);
  EXPECT_TRUE(MatchesGolden(*with([](ShapeMaskBrushInfo& i) {
    i.RotateAngle(30);
    i.SkewY(10);
    i.RotationX(40);
    i.ScaleBackX(1.2);
    i.TranslationX(6);
    i.IsFlipedHorizontal(true);
    i.BlurValue(1.5f);
  }),
                            "shape_mask_placed", 1));
}

TEST_F(ShapeMaskBrushTest, OpaqueMaskKeepsOrRemovesTheBackground) {
  auto info = Record(opaque);
  EXPECT_EQ(LargestDifference(*Cut(info), *background->GetBitmap()), 0);
  // Inverting swaps what the mask keeps, so a fully opaque mask leaves a fully transparent
  // picture.
  const auto removed = Cut(info, true);
  EXPECT_EQ(LargestDifference(*removed, *FilledImage(context, 64, 48, {0, 0, 0, 0})->GetBitmap()), 0);

  info->BackgroundFLiped(true);
  const auto flipped = Cut(info);
  for (std::uint32_t y : {0u, 10u, 47u}) {
    for (std::uint32_t x : {0u, 31u, 63u}) {
      // The flip is top to bottom: row 0 shows background row 47 and row 10 shows row 37, while x
      // stays as it was.
      EXPECT_EQ(PixelAt(*flipped, x, y), PixelAt(*background->GetBitmap(), x, 47 - y)) << x << "," << y;
    }
  }
}

TEST_F(ShapeMaskBrushTest, FinalImageHoldsEachDrawsResult) {
  auto info = Record(FilledImage(context, 20, 16, {0, 0, 0, 255}));
  auto brush = std::make_shared<ShapeMaskBrush>(info);
  const auto first = DrawInLayer(context, brush, {64, 48});
  // Holding this pointer keeps the first result alive, so the later inequality check cannot be
  // fooled by a new image placed at the same address.
  const auto firstFinal = info->FinalImage();
  ASSERT_TRUE(firstFinal);
  EXPECT_EQ(LargestDifference(*firstFinal->GetBitmap(), *first.picture), 0);
  DrawInLayer(context, brush, {64, 48});
  EXPECT_NE(info->FinalImage(), firstFinal);

  const auto kept = info->FinalImage();
  info->MaskImage(std::make_shared<XUImage>());  // cannot be loaded
  // A mask that cannot be loaded makes the draw throw, and the record must still hold the result
  // of the last good draw.
  EXPECT_EQ(MessageOf([&] { DrawInLayer(context, brush, {64, 48}); }), "Bitmap was null");
  EXPECT_EQ(info->FinalImage(), kept);

  info->MaskImage(opaque);
  // Unloading drops the mask from the record and also unloads the image itself, which the fixture
  // still shares. The background and the final image stay in place.
  info->UnLoadImages();
  EXPECT_FALSE(info->MaskImage());
  EXPECT_FALSE(opaque->IsLoaded());
  EXPECT_EQ(info->BackgroundImage(), background);
  EXPECT_EQ(info->FinalImage(), kept);
}

TEST_F(ShapeMaskBrushTest, CopyPathAndTouches) {
  auto from = Record(opaque);
  from->TranslationX(3);
  from->TranslationY(4);
  from->ScaleX(5);
  from->ScaleY(6);
  from->ScaleBackX(7);
  from->ScaleBackY(8);
  // CopyPath leaves the skew behind, so the target's SkewX stays 0 in the list below while the six
  // other values arrive. Seven different values would show two swapped fields.
  from->SkewX(9);
  auto to = std::make_shared<ShapeMaskBrushInfo>();
  const auto version = to->Version();
  from->CopyPath(to);
  EXPECT_GT(to->Version(), version);
  EXPECT_EQ(std::vector<double>({to->TranslationX(), to->TranslationY(), to->ScaleX(), to->ScaleY(), to->ScaleBackX(),
                                 to->ScaleBackY(), to->SkewX()}),
            std::vector<double>({3, 4, 5, 6, 7, 8, 0}));

  auto layer = std::make_shared<Layer>(FilledImage(context, 8, 8, {0, 0, 0, 0}), false);
  auto brush = std::make_shared<ShapeMaskBrush>(from);
  layer->AddBrush(brush);
  brush->Add(TouchAt(1, 1));
  // Lowers the flag after the brush and touch are added, so the last check sees just what
  // ClearTouch does: it empties the touches without asking for a redraw.
  layer->IsDrawNeeded(false);
  brush->ClearTouch();
  EXPECT_TRUE(brush->Touches().empty());
  EXPECT_FALSE(layer->IsDrawNeeded());
}

// The shape mask and gradient mask brushes wait for a picture loaded on request and draw at the
// frame after its load.
TEST_F(ShapeMaskBrushTest, WaitsForABackgroundLoadedOnRequest) {
  PictureOnRequest source(context);
  auto info = Record(FilledImage(context, 20, 16, {0, 0, 0, 255}));
  info->BackgroundImage(source.image);
  auto layer = std::make_shared<Layer>(FilledImage(context, 64, 48, {0, 0, 0, 0}), false);
  layer->AddBrush(std::make_shared<ShapeMaskBrush>(info));
  // Two renders before the picture arrives must lead to one load request. The brush stays in the
  // layer and no final image is stored, so nothing counts as drawn yet.
  RenderNow(*layer, context);
  RenderNow(*layer, context);
  EXPECT_EQ(source.requests, 1);
  EXPECT_EQ(layer->Brushes().size(), 1u);
  EXPECT_FALSE(info->FinalImage());
  // The arriving picture raises IsDrawNeeded, and the next render draws the brush and takes it off
  // the layer. The pixel at (30, 24) lies inside the centred mask.
  source.Finish(background);
  EXPECT_TRUE(layer->IsDrawNeeded());
  const auto drawn = Flatten(context, *RenderNow(*layer, context), {64, 48});
  EXPECT_TRUE(layer->Brushes().empty());
  EXPECT_EQ(PixelAt(*drawn, 30, 24), PixelAt(*background->GetBitmap(), 30, 24));
}

// Brushes kept across value changes and picture swaps draw what brushes made afresh for each
// step draw, byte for byte.
TEST_F(ShapeMaskBrushTest, KeptWorkGivesTheFullRebuildsPixels) {
  const auto other = ScenePicture(context, 64, 48);
  // Both pictures come from the same ScenePicture call, so this fill makes the second one differ
  // and lets a swap show.
  other->Clear(context, Platform::Graphics::Color::FromArgb(200, 30, 160, 90));
  auto shape = Record(FilledImage(context, 20, 16, {0, 0, 0, 255}));
  auto gradient = std::make_shared<GradientInfo>();
  gradient->SourceImage(background);
  gradient->m_radiusCoefficient(90);
  // The run-out and planet values as they stand, given to the kept brush and each fresh one.
  std::shared_ptr<XUImage> texture = background;
  PointF left{5, 10}, right{60, 12};
  std::int32_t direction = 0;
  float length = 0;
  std::array<float, 6> planet{20, 0, 0, 0, 0, 50};
  // Captures by reference, so each call passes on the values as the latest step left them.
  const auto runOut = [&](RunOutBrush& brush) {
    brush.SetTexture(texture, std::make_shared<BitmapInfo>(64, 48));
    brush.SetValues(left, right, direction, length);
  };
  const auto tiny = [&](TinyPlanetBrush& brush) {
    brush.SetTexture(texture, std::make_shared<BitmapInfo>(64, 48));
    brush.SetValues(planet[0], planet[1], planet[2], planet[3], planet[4], planet[5]);
  };
  auto keptShape = std::make_shared<ShapeMaskBrush>(shape);
  auto keptGradient = std::make_shared<GradientMaskBrush>(gradient);
  // The kept brush gets its touch once, and each fresh gradient brush gets the same one, so the
  // two start from equal input.
  keptGradient->Add(TouchAt(0, 0));
  auto keptRunOut = std::make_shared<RunOutBrush>();
  auto keptPlanet = std::make_shared<TinyPlanetBrush>();
  // Changes add up from step to step. The first step changes nothing and gives the kept brushes a
  // first draw, so the later steps find them with earlier work behind them.
  const std::vector<std::function<void()>> steps = {
      [] {},
      [&] {
        shape->RotateAngle(20);
        shape->BlurValue(2);
        gradient->m_effectMode(true);
        length = 15;
        planet[1] = 10;
      },
      [&] {
        shape->BackgroundImage(other);
        gradient->SourceImage(other);
        texture = other;
      },
      [&] {
        shape->BackgroundFLiped(true);
        gradient->m_gradientMode(true);
        gradient->m_angle(120);
        planet = {30, 40, 10, 1, 0, 60};
      },
      [&] {
        // Repaints the picture in place while the records still point to the same object. A brush
        // that noticed just a changed pointer would go on drawing the old pixels here.
        other->Clear(context, Platform::Graphics::Color::FromArgb(255, 200, 20, 20));
        left = {5, 30};
        right = {60, 30};
        direction = 2;
        length = 8;
      },
  };
  const auto compare = [&](const std::shared_ptr<Inkora::Brush>& kept, const std::shared_ptr<Inkora::Brush>& fresh) {
    EXPECT_EQ(LargestDifference(*DrawInLayer(context, kept, {64, 48}).picture,
                                *DrawInLayer(context, fresh, {64, 48}).picture),
              0);
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // Adds the step number to a failure message, since the same comparisons run for each step.
    SCOPED_TRACE(i);
    steps[i]();
    compare(keptShape, std::make_shared<ShapeMaskBrush>(shape));
    auto freshGradient = std::make_shared<GradientMaskBrush>(gradient);
    freshGradient->Add(TouchAt(0, 0));
    compare(keptGradient, freshGradient);
    auto freshRunOut = std::make_shared<RunOutBrush>();
    runOut(*keptRunOut);
    runOut(*freshRunOut);
    compare(keptRunOut, freshRunOut);
    auto freshPlanet = std::make_shared<TinyPlanetBrush>();
    tiny(*keptPlanet);
    tiny(*freshPlanet);
    compare(keptPlanet, freshPlanet);
  }
}
