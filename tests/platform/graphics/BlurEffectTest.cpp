#include "platform/graphics/GaussianBlurEffect.h"

#include <gtest/gtest.h>

#include <vector>

#include "EffectPictures.h"
#include "platform/graphics/ShadowEffect.h"
#include "platform/graphics/detail/BlurKernels.h"

using namespace Platform::Graphics;
using namespace Platform::Graphics::Testing;

namespace {

std::shared_ptr<GaussianBlurEffect> Blur(std::shared_ptr<Image> input, float sigma, BorderMode border) {
  auto blur = GaussianBlurEffect::Create();
  blur->SetInput(0, std::move(input));
  blur->StandardDeviation(sigma);
  blur->BorderMode(border);
  return blur;
}

// The exact sampled Gaussian of the same input over the same rectangle.
PixelRegion Exact(const std::shared_ptr<Bitmap>& input, const RectI& rect, float sigma, BorderMode border) {
  auto out = Bitmap::Create({static_cast<std::uint32_t>(rect.Width()), static_cast<std::uint32_t>(rect.Height())});
  const SizeU size = input->PixelSize();
  detail::GaussianBlurReference({input->Bits(), input->Stride(), {0, 0, std::int32_t(size.width), std::int32_t(size.height)}},
                                {out->Bits(), out->Stride(), rect}, 4, sigma, sigma,
                                border == BorderMode::Hard ? detail::BlurEdges::Clamp : detail::BlurEdges::Transparent);
  return {out, {rect.left, rect.top}, rect};
}

}  // namespace

// Hard edges, a one-pixel line, noise and translucent corners: within a level of the exact
// sampled Gaussian, for small and large deviations and both borders, at every level of vector
// kernels.
class BlurAtEveryLevel : public ::testing::TestWithParam<detail::SimdLevel> {
 protected:
  const SimdLevelCap cap_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(BlurEffectTest, BlurAtEveryLevel, ::testing::ValuesIn(SimdLevels()));

TEST_P(BlurAtEveryLevel, StaysWithinALevelOfTheExactGaussian) {
  const auto scene = Scene({90, 70});
  for (float sigma : {0.4f, 1.0f, 2.0f, 3.5f, 8.0f, 25.0f}) {
    for (BorderMode border : {BorderMode::Soft, BorderMode::Hard}) {
      const auto blur = Blur(scene, sigma, border);
      const RectI bounds = blur->OutputBounds({});
      EXPECT_LE(MaxDifference(Whole(*blur), Exact(scene, bounds, sigma, border), bounds), 1)
          << "sigma " << sigma << (border == BorderMode::Hard ? " hard" : " soft");
    }
  }
  const auto noise = Noise({40, 30}, 17);
  for (float sigma : {0.7f, 5.0f}) {
    const auto blur = Blur(noise, sigma, BorderMode::Soft);
    const RectI bounds = blur->OutputBounds({});
    EXPECT_LE(MaxDifference(Whole(*blur), Exact(noise, bounds, sigma, BorderMode::Soft), bounds), 1);
  }
  // Deviations far past the picture's size, where the recursion runs long: over a few pixels
  // at the picture's edge, both borders.
  for (float sigma : {60.0f, 140.0f}) {
    for (BorderMode border : {BorderMode::Soft, BorderMode::Hard}) {
      const RectI window = border == BorderMode::Soft ? RectI{-6, 30, 6, 34} : RectI{80, 30, 90, 34};
      const PixelRegion part = Blur(scene, sigma, border)->Evaluate(window, {});
      EXPECT_LE(MaxDifference(part, Exact(scene, window, sigma, border), window), 1)
          << "sigma " << sigma << (border == BorderMode::Hard ? " hard" : " soft");
    }
  }
}

// A shadow blurs the alpha alone, through the one-channel kernels.
TEST_P(BlurAtEveryLevel, AShadowsAlphaStaysWithinALevelOfTheExactGaussian) {
  const auto scene = Scene({61, 47});
  std::vector<std::uint8_t> alpha(61 * 47);
  for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = scene->Bits()[4 * i + 3];
  for (float sigma : {0.8f, 3.0f, 12.0f}) {
    auto shadow = On<ShadowEffect>(scene);
    shadow->BlurStandardDeviation(sigma);
    const RectI bounds = shadow->OutputBounds({});
    std::vector<std::uint8_t> exact(std::size_t(bounds.Width()) * bounds.Height());
    detail::GaussianBlurReference({alpha.data(), 61, {0, 0, 61, 47}},
                                  {exact.data(), std::size_t(bounds.Width()), bounds}, 1, sigma, sigma,
                                  detail::BlurEdges::Transparent);
    const PixelRegion out = Whole(*shadow);
    int worst = 0;
    for (std::int32_t y = bounds.top; y < bounds.bottom; ++y) {
      for (std::int32_t x = bounds.left; x < bounds.right; ++x) {
        const int expected = exact[std::size_t(y - bounds.top) * bounds.Width() + (x - bounds.left)];
        worst = std::max(worst, std::abs(At(out, x, y).a - expected));
      }
    }
    EXPECT_LE(worst, 1) << "sigma " << sigma;
  }
}

TEST(BlurEffectTest, ASoftBlurGrowsItsBoundsAndAHardOneKeepsTheInputs) {
  const auto square = BitmapOf(10, std::vector<Bgra>(100, Bgra{0, 0, 255, 255}));
  const auto soft = Blur(square, 2, BorderMode::Soft);
  EXPECT_EQ(soft->OutputBounds({}), (RectI{-6, -6, 16, 16}));
  EXPECT_EQ(soft->Bounds(96, 96), (RectF{-6, -6, 16, 16}));
  // Sizes are DIPs: at 192 DPI the growth doubles in pixels and stays in DIPs.
  EXPECT_EQ(soft->OutputBounds({2, 2}), (RectI{-12, -12, 32, 32}));
  EXPECT_EQ(soft->Bounds(192, 192), (RectF{-6, -6, 16, 16}));
  const auto hard = Blur(square, 2, BorderMode::Hard);
  EXPECT_EQ(hard->OutputBounds({}), (RectI{0, 0, 10, 10}));
  // Beyond a hard edge the edge pixel goes on: a uniform square stays uniform.
  const PixelRegion out = Whole(*hard);
  EXPECT_EQ(At(out, 0, 0), (Bgra{0, 0, 255, 255}));
  EXPECT_EQ(At(out, 9, 9), (Bgra{0, 0, 255, 255}));
  // A soft edge fades: half the weight is outside at the edge itself.
  EXPECT_NEAR(At(Whole(*soft), 0, 5).a, 150, 12);
}

// Only the asked part is computed, from only the part of the input it needs, and it matches the
// same part of the whole output.
TEST(BlurEffectTest, APartOfTheOutputEqualsTheSamePartOfTheWhole) {
  const auto scene = Scene({120, 80});
  for (BorderMode border : {BorderMode::Soft, BorderMode::Hard}) {
    const auto whole = Blur(scene, 4, border), part = Blur(scene, 4, border);
    const RectI rect{70, 10, 100, 40};
    const PixelRegion piece = part->Evaluate(rect, {});
    EXPECT_EQ(piece.rect, rect);
    EXPECT_LE(MaxDifference(piece, Whole(*whole), rect), 1);
  }
}

TEST(BlurEffectTest, ZeroDeviationPassesTheInputAndOddValuesAreHeld) {
  const auto picture = Noise({5, 5}, 3);
  auto blur = Blur(picture, 0, BorderMode::Soft);
  EXPECT_EQ(Whole(*blur).bitmap.get(), picture.get());
  EXPECT_EQ(blur->OutputBounds({}), (RectI{0, 0, 5, 5}));
  blur->StandardDeviation(1000);
  EXPECT_EQ(blur->StandardDeviation(), 250);
  blur->StandardDeviation(-3);
  EXPECT_EQ(blur->StandardDeviation(), 0);
  EXPECT_EQ(CodeOf([&] { blur->StandardDeviation(NAN); }), ErrorCode::InvalidArgument);
}

// The shadow is the input's alpha, blurred, in the shadow colour; colour channels of the input
// play no part.
TEST(BlurEffectTest, AShadowIsTheBlurredSilhouetteInItsColour) {
  const auto picture = BitmapOf(4, std::vector<Bgra>(16, Bgra{10, 200, 30, 255}));
  auto shadow = ShadowEffect::Create();
  shadow->SetInput(0, picture);
  shadow->BlurStandardDeviation(0);
  shadow->Color({1, 0, 0, 0.5f});
  EXPECT_EQ(shadow->OutputBounds({}), (RectI{0, 0, 4, 4}));
  EXPECT_EQ(At(Whole(*shadow), 2, 2), (Bgra{0, 0, 128, 128}));
  shadow->BlurStandardDeviation(1);
  shadow->Color({0, 0, 0, 1});
  EXPECT_EQ(shadow->OutputBounds({}), (RectI{-3, -3, 7, 7}));
  const auto blurredAlpha = Blur(picture, 1, BorderMode::Soft);
  const PixelRegion out = Whole(*shadow), reference = Whole(*blurredAlpha);
  for (std::int32_t y = -3; y < 7; ++y) {
    for (std::int32_t x = -3; x < 7; ++x) {
      EXPECT_NEAR(At(out, x, y).a, At(reference, x, y).a, 1) << x << "," << y;
      EXPECT_EQ(At(out, x, y).g, 0);
    }
  }
}
