// The colour brush: the colour chain over a source picture.
#include <gtest/gtest.h>

#include "PictureBrushesTestSupport.h"
#include "engine/brushes/BlurBrush.h"
#include "engine/brushes/CloneBrush.h"
#include "engine/brushes/ColorBrush.h"
#include "platform/graphics/TemperatureAndTintEffect.h"

using namespace Inkora;
using namespace Inkora::Testing;
using namespace Platform::Graphics;
using Platform::Graphics::Testing::MatchesGolden;
using Platform::Graphics::Testing::PixelAt;

namespace {

class ColorBrushTest : public ::testing::Test {
 protected:
  // Builds a new record and a new brush for each call, so no value carries over from one picture
  // to the next. The single touch is in the corner, yet the tests read the whole 64 × 48 result.
  std::shared_ptr<Bitmap> Recoloured(const std::function<void(ColorBrushInfo&)>& values) {
    auto info = std::make_shared<ColorBrushInfo>();
    info->SourceImage(picture);
    values(*info);
    auto brush = std::make_shared<ColorBrush>(info);
    brush->Add(TouchAt(0, 0));
    return DrawInLayer(context, brush, {64, 48}).picture;
  }
  // Adds up the green channel only, which is enough to order two versions of one picture by
  // brightness. The bounds are those of the pictures from Recoloured.
  static int Luma(const Bitmap& b) {
    int sum = 0;
    for (std::uint32_t y = 0; y < 48; ++y) {
      for (std::uint32_t x = 0; x < 64; ++x) sum += PixelAt(b, x, y).g;
    }
    return sum;
  }

  std::shared_ptr<DrawingContext> context = std::make_shared<DrawingContext>();
  std::shared_ptr<XUImage> picture = ScenePicture(context, 64, 48);
};

}  // namespace

TEST_F(ColorBrushTest, ValuesFromTheRecord) {
  // A record with nothing but a source picture comes out grey: the three channels agree within 1.
  // The cases below set SaturationValue to 1 so that colour survives.
  const auto zero = Recoloured([](ColorBrushInfo&) {});
  for (std::uint32_t y = 0; y < 48; y += 7) {
    for (std::uint32_t x = 0; x < 64; x += 5) {
      const Bgra p = PixelAt(*zero, x, y);
      EXPECT_NEAR(p.r, p.g, 1) << x << "," << y;
      EXPECT_NEAR(p.b, p.g, 1) << x << "," << y;
    }
  }
  const auto gray = [](float value) {
    return [value](ColorBrushInfo& i) {
      i.SaturationValue(1);
      i.GrayValue(value);
    };
  };
  // Amounts of 0.01 and 1 must give identical pixels, so the size of GrayValue does not scale its
  // effect.
  EXPECT_EQ(LargestDifference(*Recoloured(gray(0.01f)), *Recoloured(gray(1))), 0);

  const auto plain = Luma(*Recoloured([](ColorBrushInfo& i) { i.SaturationValue(1); }));
  EXPECT_LT(Luma(*Recoloured([](ColorBrushInfo& i) {
              i.SaturationValue(1);
              i.BrightnessValue(-0.4f);
            })),
            plain);
  EXPECT_GT(Luma(*Recoloured([](ColorBrushInfo& i) {
              i.SaturationValue(1);
              i.BrightnessValue(0.4f);
            })),
            plain);

  // A TintValue of 0.1 in the record has to equal a Tint of 1 on the bare effect, so the brush
  // multiplies by ten on the way. A difference of 0 also demands that the other stages, left at
  // their defaults, change no pixel.
  auto alone = TemperatureAndTintEffect::Create();
  alone->SetInput(0, picture->GetBitmap());
  alone->Tint(1);
  const auto expected = Flatten(context, *alone, {64, 48});
  EXPECT_EQ(LargestDifference(*Recoloured([](ColorBrushInfo& i) {
              i.SaturationValue(1);
              i.TintValue(0.1f);
            }),
                              *expected),
            0);
}

TEST_F(ColorBrushTest, EveryValueGolden) {
  // Sets twelve values at once, so the golden picture also fixes the order in which the stages
  // run. GrayValue keeps its default here.
  const auto all = Recoloured([](ColorBrushInfo& i) {
    i.ContrastValue(0.3f);
    i.BrightnessValue(0.1f);
    i.HueValue(20);
    i.SaturationValue(1.2f);
    i.ShadowValue(0.2f);
    i.HighlightValue(-0.2f);
    i.TemperatureValue(0.2f);
    i.TintValue(0.02f);
    i.SharpenValue(3);
    i.BlurValue(5);
    i.VignetteValue(40);
    i.ColorizeValue(200);
  });
  EXPECT_TRUE(MatchesGolden(*all, "color_every_value", 1));
}

// One brush of each kind kept across a run of value changes and source swaps draws what a
// brush made afresh for each step (the full rebuild) draws, byte for byte.
TEST_F(ColorBrushTest, KeptWorkGivesTheFullRebuildsPixels) {
  // Cleared to one plain colour here and to another in the last step. The object stays the same
  // then, so a kept brush must notice new pixels behind an unchanged pointer.
  const auto other = ScenePicture(context, 64, 48);
  other->Clear(context, Platform::Graphics::Color::FromArgb(255, 30, 160, 90));
  auto colour = std::make_shared<ColorBrushInfo>();
  auto blurSource = picture;
  float blur = 0;
  auto clone = std::make_shared<CloneBrushInfo>();
  clone->ParentLayer(std::make_shared<Layer>(ScenePicture(context, 64, 48), false));
  clone->BrushWidth(10);
  clone->BrushOpacity(0.8f);
  clone->IsDraw(true);

  auto keptColour = std::make_shared<ColorBrush>(colour);
  auto keptClone = std::make_shared<CloneBrush>(clone);
  std::shared_ptr<BlurBrush> keptBlur;
  // The steps build on each other, because nothing resets the records between them. The first one
  // must set the source picture, since the colour record starts without any. The lambdas capture
  // by reference and change the same records that the kept brushes were built over.
  const std::vector<std::function<void()>> steps = {
      [&] { colour->SourceImage(picture); },
      [&] { colour->SaturationValue(1); colour->ContrastValue(0.5f); blur = 2; },
      [&] { colour->BlurValue(20); colour->SourceImage(other); blurSource = other; clone->TranslateX(5); },
      [&] { colour->GrayValue(1); clone->BrushHardness(3); },
      [&] { colour->SourceImage(picture); blur = 0; clone->IsDraw(false); clone->SourceImage(other); },
      [&] { other->Clear(context, Platform::Graphics::Color::FromArgb(255, 200, 20, 20)); colour->SourceImage(other); },
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    steps[i]();
    // The kept colour brush gets touches at other places than the fresh one below, and the
    // pictures must still match: where a touch lands does not matter to this brush.
    keptColour->Add(TouchAt(10 + static_cast<float>(i), 10));
    // The clone stroke grows by 8 pixels a step, from x = 10 to x = 50.
    keptClone->Add(TouchAt(10 + 8 * static_cast<float>(i), 20));
    if (i % 2 == 1) keptClone->Add(TouchAt(12 + 8 * static_cast<float>(i), 34));  // two touches in one frame
    if (!keptBlur) keptBlur = std::make_shared<BlurBrush>(blurSource);
    keptBlur->Add(TouchAt(0, 0));
    keptBlur->SetBlur(blur);

    auto freshColour = std::make_shared<ColorBrush>(colour);
    freshColour->Add(TouchAt(0, 0));
    EXPECT_EQ(LargestDifference(*DrawInLayer(context, keptColour, {64, 48}).picture,
                                *DrawInLayer(context, freshColour, {64, 48}).picture),
              0);
    auto freshClone = std::make_shared<CloneBrush>(clone);
    // The clone picture depends on the whole stroke, so the fresh brush needs each touch that the
    // kept one has gathered over the steps so far.
    for (const auto& touch : keptClone->Touches()) freshClone->Add(touch);
    EXPECT_EQ(LargestDifference(*DrawInLayer(context, keptClone, {64, 48}).picture,
                                *DrawInLayer(context, freshClone, {64, 48}).picture),
              0);
    auto freshBlur = std::make_shared<BlurBrush>(blurSource);
    freshBlur->Add(TouchAt(0, 0));
    freshBlur->SetBlur(blur);
    // Step 2 is the only one that moves blurSource; from then on it stays `other`, even when the
    // colour record goes back to the first picture.
    if (i == 2) keptBlur = std::make_shared<BlurBrush>(blurSource);  // a brush's source is fixed at construction
    // The brush just made for step 2 has neither a touch nor a blur yet. On the other steps this
    // repeats what was set above.
    keptBlur->Add(TouchAt(0, 0));
    keptBlur->SetBlur(blur);
    EXPECT_EQ(LargestDifference(*DrawInLayer(context, keptBlur, {64, 48}).picture,
                                *DrawInLayer(context, freshBlur, {64, 48}).picture),
              0);
  }
}
