// The chain of adjustments a layer builds over its pixels, built here from the values a layer
// passes for an adjustment record: empty, it must leave every byte as it was.
#include <gtest/gtest.h>

#include <cstring>

#include "EffectPictures.h"
#include "platform/graphics/BrightnessEffect.h"
#include "platform/graphics/ColorMatrixEffect.h"
#include "platform/graphics/GaussianBlurEffect.h"
#include "platform/graphics/HighlightsAndShadowsEffect.h"
#include "platform/graphics/HueRotationEffect.h"
#include "platform/graphics/SaturationEffect.h"
#include "platform/graphics/SharpenEffect.h"
#include "platform/graphics/TemperatureAndTintEffect.h"
#include "platform/graphics/TintEffect.h"
#include "platform/graphics/VignetteEffect.h"

using namespace Platform::Graphics;
using namespace Platform::Graphics::Testing;

namespace {

// The defaults are the neutral values: zero everywhere except opacity, where 1 leaves alpha
// unchanged.
struct Adjustments {
  float contrast = 0, brightness = 0, hue = 0, saturation = 0, shadows = 0, highlights = 0;
  float temperature = 0, tint = 0, sharpen = 0, blur = 0, vignette = 0, gray = 0;
  float opacity = 1;
};

// Links the effects in a fixed order, each taking the one before as input 0, and returns the last.
// Every effect is added even when its value is neutral, so an empty record runs through all of
// them.
std::shared_ptr<Effect> Chain(std::shared_ptr<Image> input, const Adjustments& a, float width) {
  std::shared_ptr<Image> last = std::move(input);
  // Captures last by reference, so each call both reads the current end of the chain and moves it
  // on.
  const auto then = [&last](const std::shared_ptr<Effect>& e) {
    e->SetInput(0, last);
    last = e;
  };
  auto hue = HueRotationEffect::Create();
  hue->Angle(a.hue);
  then(hue);
  auto grey = ColorMatrixEffect::Create();
  // The amount itself isn't used: any value but 0 sets the full grey matrix, and 0 leaves the
  // effect's default matrix.
  if (a.gray != 0) {
    ColorMatrix m;
    // Rows are input channels and columns output channels, so red, green and blue all receive the
    // same weighted sum.
    for (int c = 0; c < 3; ++c) m.m[0][c] = 0.299f, m.m[1][c] = 0.587f, m.m[2][c] = 0.114f;
    grey->Matrix(m);
  }
  then(grey);
  auto tint = TintEffect::Create();
  tint->Color({1, 1, 1, 1});  // the colour of an empty colourise value
  then(tint);
  auto saturation = SaturationEffect::Create();
  // The record counts from 0 as unchanged, the effect from 1.
  saturation->Saturation(a.saturation + 1);
  then(saturation);
  auto tones = HighlightsAndShadowsEffect::Create();
  tones->Highlights(a.highlights);
  tones->Shadows(a.shadows);
  then(tones);
  auto blur = GaussianBlurEffect::Create();
  // The last factor is 1/2048, which ties the blur to the picture's width: a value of 50 at width
  // 2048 gives a deviation of 10, and half the width gives 5.
  blur->StandardDeviation(a.blur * width * 20 / 100 * 0.00048828125f);
  blur->BorderMode(BorderMode::Hard);
  then(blur);
  auto brightness = BrightnessEffect::Create();
  // Zero takes the first branch and sets the white point to {0, 0}, which must change nothing for
  // the empty record to hold. A value of -0.5 sets the black point to {0.25, 0}.
  if (a.brightness >= 0) {
    brightness->WhitePoint({0, 0.5f * a.brightness});
  } else {
    brightness->BlackPoint({-0.5f * a.brightness, 0});
  }
  then(brightness);
  auto contrast = ColorMatrixEffect::Create();
  // The offset h keeps mid-grey in place: 0.5g + 0.5(1 - g) is 0.5 for any gain. A contrast of -2
  // gives g = 0 and h = 0.5, so every colour lands on 0.5.
  const float g = 0.5f * a.contrast + 1, h = 0.5f * (1 - g);
  ColorMatrix m = ColorMatrix::Scale(g, g, g, 1);
  m.m[4] = {h, h, h, 0};
  contrast->Matrix(m);
  then(contrast);
  auto temperature = TemperatureAndTintEffect::Create();
  temperature->Temperature(a.temperature);
  temperature->Tint(a.tint);
  then(temperature);
  auto sharpen = SharpenEffect::Create();
  sharpen->Sharpness(a.sharpen / 10);
  then(sharpen);
  auto vignette = VignetteEffect::Create();
  vignette->Color({0, 0, 0, 1});
  vignette->TransitionSize(a.vignette / 100);
  then(vignette);
  auto opacity = ColorMatrixEffect::Create();
  opacity->Matrix(ColorMatrix::Scale(1, 1, 1, a.opacity));
  then(opacity);
  // The cast holds because then has run, so last is an effect and no longer the input picture.
  return std::static_pointer_cast<Effect>(last);
}

}  // namespace

TEST(AdjustmentChainTest, AnEmptyRecordLeavesEveryByte) {
  const auto picture = Scene({64, 48});
  // Copied before the chain runs, so a change made to the input itself would show too.
  const std::vector<std::uint8_t> before(picture->Bits(), picture->Bits() + std::size_t{picture->Stride()} * 48);
  const auto chain = Chain(picture, {}, 64);
  EXPECT_EQ(chain->OutputBounds({}), (RectI{0, 0, 64, 48}));
  const PixelRegion out = Whole(*chain);
  ASSERT_EQ(out.rect, (RectI{0, 0, 64, 48}));
  for (std::int32_t y = 0; y < 48; ++y) {
    // Rows are compared one by one over their 64 pixels, as the region and the bitmap may have
    // different strides.
    ASSERT_EQ(std::memcmp(out.At(0, y), before.data() + std::size_t{picture->Stride()} * y, 64 * 4), 0) << "row " << y;
  }
  // Drawn, the chain gives the picture too.
  const auto target = Drawn({64, 48}, [&](DeviceContext& dc) { dc.DrawImage(*chain); });
  // This compares full strides in one go, so the target must have the same stride as the picture.
  EXPECT_EQ(std::memcmp(target->Bits(), before.data(), before.size()), 0);
}

// A contrast of −2 makes the picture flat mid-grey and keeps its alpha; any grey value greys it
// fully.
TEST(AdjustmentChainTest, TheLayersEdgeCasesHold) {
  const auto picture = BitmapOf(2, {{10, 200, 40, 255}, {30, 60, 90, 128}});
  Adjustments flat;
  flat.contrast = -2;
  const PixelRegion grey = Whole(*Chain(picture, flat, 2));
  EXPECT_EQ(At(grey, 0, 0), (Bgra{128, 128, 128, 255}));
  // The colour is premultiplied: half of alpha 128 is 64.
  EXPECT_EQ(At(grey, 1, 0), (Bgra{64, 64, 64, 128}));
  Adjustments slightly;
  slightly.gray = 0.1f;
  const Bgra p = At(Whole(*Chain(picture, slightly, 2)), 0, 0);
  EXPECT_EQ(p.b, p.g);
  EXPECT_EQ(p.g, p.r);
  EXPECT_NEAR(p.r, 130.5, 1);  // 0.299 × 40 + 0.587 × 200 + 0.114 × 10
}
