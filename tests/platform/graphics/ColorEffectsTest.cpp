#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EffectPictures.h"
#include "platform/graphics/BrightnessEffect.h"
#include "platform/graphics/ColorMatrixEffect.h"
#include "platform/graphics/ContrastEffect.h"
#include "platform/graphics/GrayscaleEffect.h"
#include "platform/graphics/HighlightsAndShadowsEffect.h"
#include "platform/graphics/HueRotationEffect.h"
#include "platform/graphics/OpacityEffect.h"
#include "platform/graphics/SaturationEffect.h"
#include "platform/graphics/TemperatureAndTintEffect.h"
#include "platform/graphics/TintEffect.h"
#include "platform/graphics/detail/ColorKernels.h"

using namespace Platform::Graphics;
using namespace Platform::Graphics::Testing;

namespace {

Bgra OnePixel(const Effect& effect) { return At(Whole(effect), 0, 0); }

// The effect's output as a plain bitmap, as if it had been drawn and stored.
std::shared_ptr<Bitmap> Stored(const Effect& effect) {
  const PixelRegion out = Whole(effect);
  std::vector<Bgra> pixels;
  for (std::int32_t y = out.rect.top; y < out.rect.bottom; ++y) {
    for (std::int32_t x = out.rect.left; x < out.rect.right; ++x) pixels.push_back(At(out, x, y));
  }
  return BitmapOf(static_cast<std::uint32_t>(out.rect.Width()), pixels);
}

}  // namespace

// Straight values in, straight values out, premultiplied again: here r and b swap places and
// alpha halves.
TEST(ColorEffectsTest, AColourMatrixActsOnStraightValues) {
  ColorMatrix m;
  m.m[0] = {0, 0, 1, 0};
  m.m[2] = {1, 0, 0, 0};
  m.m[3] = {0, 0, 0, 0.5f};
  auto effect = On<ColorMatrixEffect>(BitmapOf(1, {{30, 60, 90, 128}}));
  effect->Matrix(m);
  EXPECT_EQ(OnePixel(*effect), (Bgra{45, 30, 15, 64}));
  // An alpha offset makes transparent pixels inside the bounds visible.
  ColorMatrix paint;
  paint.m[4] = {1, 0, 0, 1};
  effect->SetInput(0, BitmapOf(2, {{0, 0, 0, 0}, {0, 0, 0, 0}}));
  effect->Matrix(paint);
  EXPECT_EQ(OnePixel(*effect), (Bgra{0, 0, 255, 255}));
  ColorMatrix broken;
  broken.m[1][1] = NAN;
  EXPECT_EQ(CodeOf([&] { effect->Matrix(broken); }), ErrorCode::InvalidArgument);
}

TEST(ColorEffectsTest, EachColourEffectGivesItsDocumentedPixel) {
  const auto red = BitmapOf(1, {{0, 0, 255, 255}});
  const auto grey = BitmapOf(1, {{100, 100, 100, 255}});
  const auto warm = BitmapOf(1, {{50, 100, 200, 255}});
  struct Case {
    const char* what;
    std::shared_ptr<Effect> effect;
    Bgra expected;
  };
  std::vector<Case> cases;
  {
    auto e = On<HueRotationEffect>(red);
    e->Angle(180);  // the filter-effects matrix: red goes to 0.426 green and blue
    cases.push_back({"hue 180", e, {109, 109, 0, 255}});
  }
  {
    auto e = On<SaturationEffect>(red);
    e->Saturation(0);
    cases.push_back({"saturation 0", e, {54, 54, 54, 255}});
  }
  {
    auto e = On<SaturationEffect>(warm);
    e->Saturation(2);  // beyond the documented range: the same matrix, clamped at the end
    cases.push_back({"saturation 2", e, {0, 82, 255, 255}});
  }
  {
    auto e = On<TintEffect>(BitmapOf(1, {{200, 200, 200, 255}}));
    e->Color({1, 0.5f, 0.25f, 1});
    cases.push_back({"tint", e, {50, 100, 200, 255}});
  }
  cases.push_back({"grayscale", On<GrayscaleEffect>(red), {76, 76, 76, 255}});
  {
    auto e = On<OpacityEffect>(BitmapOf(1, {{100, 50, 25, 200}}));
    e->Opacity(0.5f);
    cases.push_back({"opacity", e, {50, 25, 12, 100}});
  }
  {
    auto e = On<ContrastEffect>(warm);
    e->Contrast(-1);
    cases.push_back({"contrast -1", e, {128, 128, 128, 255}});
  }
  {
    auto e = On<TemperatureAndTintEffect>(grey);
    e->Temperature(1);
    e->Tint(1);
    cases.push_back({"temperature and tint", e, {80, 80, 120, 255}});
  }
  {
    auto e = On<HighlightsAndShadowsEffect>(BitmapOf(1, {{85, 170, 255, 255}}));
    e->Shadows(1);
    cases.push_back({"shadows", e, {149, 202, 255, 255}});
  }
  {
    auto e = On<HighlightsAndShadowsEffect>(BitmapOf(1, {{85, 170, 0, 255}}));
    e->Highlights(-1);
    cases.push_back({"highlights", e, {53, 106, 0, 255}});
  }
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(OnePixel(*c.effect), c.expected, 1)) << c.what << ": " << OnePixel(*c.effect);
  }
}

// The brightness curve passes through black and white and lifts (or lowers) what is between.
TEST(ColorEffectsTest, BrightnessBendsTheMidtonesOnly) {
  const auto ramp = BitmapOf(3, {{0, 0, 0, 255}, {128, 128, 128, 255}, {255, 255, 255, 255}});
  auto brighter = On<BrightnessEffect>(ramp);
  brighter->WhitePoint({0, 0.5f});  // what the layer sets for a brightness of 1
  const PixelRegion up = Whole(*brighter);
  EXPECT_EQ(At(up, 0, 0), (Bgra{0, 0, 0, 255}));
  EXPECT_GT(At(up, 1, 0).g, 150);
  EXPECT_EQ(At(up, 2, 0), (Bgra{255, 255, 255, 255}));
  auto darker = On<BrightnessEffect>(ramp);
  darker->BlackPoint({0.5f, 0});
  const PixelRegion down = Whole(*darker);
  EXPECT_LT(At(down, 1, 0).g, 100);
  EXPECT_EQ(At(down, 2, 0), (Bgra{255, 255, 255, 255}));
}

// At its neutral setting an effect hands its input on: no pixel is touched or copied.
TEST(ColorEffectsTest, NeutralSettingsPassTheInputThrough) {
  const auto picture = Noise({7, 5}, 11);
  std::vector<std::shared_ptr<Effect>> neutral;
  auto hue = On<HueRotationEffect>(picture);
  hue->Angle(360);
  neutral.push_back(hue);
  auto saturation = On<SaturationEffect>(picture);
  saturation->Saturation(1);
  neutral.push_back(saturation);
  neutral.push_back(On<TintEffect>(picture));
  neutral.push_back(On<OpacityEffect>(picture));
  neutral.push_back(On<ContrastEffect>(picture));
  neutral.push_back(On<TemperatureAndTintEffect>(picture));
  neutral.push_back(On<HighlightsAndShadowsEffect>(picture));
  neutral.push_back(On<ColorMatrixEffect>(picture));
  auto brightness = On<BrightnessEffect>(picture);
  brightness->WhitePoint({0, 0});  // both points on the diagonal: still the identity
  neutral.push_back(brightness);
  for (const auto& effect : neutral) EXPECT_EQ(Whole(*effect).bitmap.get(), picture.get());
}

// At every level of vector kernels, within a level: a matrix that at most scales alpha down
// works on premultiplied values.
TEST(ColorEffectsTest, TheFastMatrixKernelMatchesThePlainOne) {
  ColorMatrix alphaChanging = ColorMatrix::Saturation(1.7f) * ColorMatrix::HueRotation(33);
  alphaChanging.m[1][3] = 0.3f;
  alphaChanging.m[4] = {0.1f, -0.2f, 0.05f, -0.1f};
  ColorMatrix offsets = ColorMatrix::Grayscale();
  offsets.m[4] = {0.2f, -0.1f, 0.3f, 0};
  for (const detail::SimdLevel level : SimdLevels()) {
    const SimdLevelCap cap(level);
    for (bool translucent : {true, false}) {
      const auto picture = Noise({45, 9}, 5, translucent);
      const PixelRegion in{picture, {0, 0}, {0, 0, 45, 9}};
      for (const ColorMatrix& m : {offsets, ColorMatrix::Scale(1.5f, 0.5f, 2, 0.7f), alphaChanging}) {
        // Wider than the input, so the part outside it is computed from transparent pixels.
        const RectI rect{-3, -1, 47, 10};
        auto fast = Bitmap::Create({50, 11}), plain = Bitmap::Create({50, 11});
        detail::ColorMatrixPixels(in, *fast, rect, m);
        detail::ColorMatrixPixelsReference(in, *plain, rect, m);
        const PixelRegion a{fast, {-3, -1}, rect}, b{plain, {-3, -1}, rect};
        EXPECT_LE(MaxDifference(a, b, rect), 1) << "level " << static_cast<int>(level);
      }
    }
  }
}

// Hue, saturation, tint and contrast in a row; with `store`, each step's output is stored as a
// bitmap before the next, as if every effect were applied on its own.
static std::shared_ptr<Effect> MatrixRun(std::shared_ptr<Image> input, bool store) {
  std::shared_ptr<Image> last = std::move(input);
  std::shared_ptr<Effect> effect;
  const auto then = [&](std::shared_ptr<Effect> e) {
    e->SetInput(0, last);
    effect = e;
    last = store ? std::static_pointer_cast<Image>(Stored(*e)) : std::static_pointer_cast<Image>(e);
  };
  auto hue = HueRotationEffect::Create();
  hue->Angle(40);
  then(hue);
  auto saturation = SaturationEffect::Create();
  saturation->Saturation(1.2f);
  then(saturation);
  auto tint = TintEffect::Create();
  tint->Color({1, 0.6f, 0.3f, 1});
  then(tint);
  auto contrast = ContrastEffect::Create();
  contrast->Contrast(0.3f);
  then(contrast);
  return effect;
}

// A run of colour-matrix effects is applied as one matrix, in the graph's order. On opaque
// mid-tones, where no step leaves 0…1, it matches applying them one by one (which rounds to 8
// bits in between) within 2 levels; the fused run does not clamp between its steps.
TEST(ColorEffectsTest, ARunOfMatrixEffectsEqualsTheEffectsOneByOne) {
  std::vector<Bgra> midtones;
  for (int i = 0; i < 256; ++i) midtones.push_back({90 + i % 70, 80 + i * 7 % 90, 100 + i * 13 % 60, 255});
  const auto picture = BitmapOf(16, midtones);
  const PixelRegion fused = Whole(*MatrixRun(picture, false));
  EXPECT_LE(MaxDifference(fused, Whole(*MatrixRun(picture, true)), {0, 0, 16, 16}), 2);
  // The tint first gives another picture: the order is kept.
  auto tint = On<TintEffect>(picture);
  tint->Color({1, 0.6f, 0.3f, 1});
  auto hue = On<HueRotationEffect>(tint);
  hue->Angle(40);
  auto saturation = On<SaturationEffect>(hue);
  saturation->Saturation(1.2f);
  auto contrast = On<ContrastEffect>(saturation);
  contrast->Contrast(0.3f);
  EXPECT_GT(MaxDifference(fused, Whole(*contrast), {0, 0, 16, 16}), 10);
}
