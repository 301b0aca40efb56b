// An effect evaluated over part of its output equals the same part of the whole output, byte for
// byte: redraws of a damaged region and tiles rely on it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EffectPictures.h"
#include "platform/graphics/CompositeEffect.h"
#include "platform/graphics/GaussianBlurEffect.h"
#include "platform/graphics/ShadowEffect.h"
#include "platform/graphics/detail/BlurKernels.h"
#include "platform/graphics/detail/Rects.h"

using namespace Platform::Graphics;
using namespace Platform::Graphics::Testing;

namespace {

// A few shapes on transparency: an opaque box, a translucent disc, a thin line and a lone pixel.
std::shared_ptr<Bitmap> Shapes() {
  constexpr std::uint32_t kWidth = 150, kHeight = 110;
  std::vector<Bgra> pixels(kWidth * kHeight);
  for (std::uint32_t y = 0; y < kHeight; ++y) {
    for (std::uint32_t x = 0; x < kWidth; ++x) {
      Bgra& p = pixels[y * kWidth + x];
      const int dx = int(x) - 104, dy = int(y) - 70;
      if (x >= 30 && x < 85 && y >= 52 && y < 90) p = {40, 90, 200, 255};
      if (dx * dx + dy * dy < 22 * 22) p = {100, 30, 20, 160};
      if (x == 12 && y >= 5 && y < 100) p = {255, 255, 255, 255};
      if (x == 140 && y == 8) p = {0, 0, 70, 70};
    }
  }
  return BitmapOf(kWidth, pixels);
}

struct Case {
  std::string name;
  std::function<std::shared_ptr<Effect>(std::shared_ptr<Image>)> make;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (float sigma : {1.0f, 3.0f, 7.5f}) {
    const std::string s = std::to_string(sigma);
    cases.push_back({"shadow " + s, [sigma](std::shared_ptr<Image> in) {
                       auto e = On<ShadowEffect>(std::move(in));
                       e->BlurStandardDeviation(sigma);
                       e->Color({0.2f, 0.4f, 0.9f, 0.8f});
                       return std::shared_ptr<Effect>(e);
                     }});
    for (BorderMode border : {BorderMode::Soft, BorderMode::Hard}) {
      cases.push_back({(border == BorderMode::Soft ? "soft blur " : "hard blur ") + s,
                       [sigma, border](std::shared_ptr<Image> in) {
                         auto e = On<GaussianBlurEffect>(std::move(in));
                         e->StandardDeviation(sigma);
                         e->BorderMode(border);
                         return std::shared_ptr<Effect>(e);
                       }});
    }
  }
  // The shadow's colour step alone: no blur.
  cases.push_back({"shadow colour", [](std::shared_ptr<Image> in) {
                     auto e = On<ShadowEffect>(std::move(in));
                     e->BlurStandardDeviation(0);
                     e->Color({0.2f, 0.4f, 0.9f, 0.8f});
                     return std::shared_ptr<Effect>(e);
                   }});
  return cases;
}

// Parts seen to differ in a redraw, parts at and past every edge of the output, and single
// pixels.
std::vector<RectI> Parts(const RectI& whole) {
  std::vector<RectI> parts = {{23, 47, 91, 96}, {93, 62, 137, 96}, {40, 40, 41, 41}, {104, 70, 105, 71},
                              {0, 0, 150, 1},   {60, 0, 61, 110},  {10, 20, 80, 30}, {31, 5, 33, 108}};
  const std::int32_t l = whole.left, t = whole.top, r = whole.right, b = whole.bottom;
  for (const RectI& edge : {RectI{l, t, l + 9, t + 7}, RectI{r - 9, b - 7, r, b}, RectI{l, 30, r, 44},
                            RectI{50, t, 70, b}, RectI{l, b - 1, l + 1, b}, RectI{r - 1, t, r, t + 1},
                            RectI{r - 3, 20, r + 4, 60}, RectI{l - 5, t - 5, l + 6, t + 4}}) {
    parts.push_back(edge);
  }
  return parts;
}

// Every pixel of every part, each evaluated by a fresh effect, equals the whole's there.
void ExpectPartsEqualWhole(const EffectScale& scale) {
  const auto picture = Shapes();
  for (const Case& c : Cases()) {
    const auto whole = c.make(picture);
    const RectI bounds = whole->OutputBounds(scale);
    const PixelRegion all = whole->Evaluate(bounds, scale);
    for (const RectI& part : Parts(bounds)) {
      const RectI asked = detail::Intersect(part, bounds);
      if (asked.IsEmpty()) continue;
      const PixelRegion region = c.make(picture)->Evaluate(asked, scale);
      int wrong = 0;
      for (std::int32_t y = asked.top; y < asked.bottom; ++y) {
        for (std::int32_t x = asked.left; x < asked.right; ++x) {
          if (At(region, x, y) == At(all, x, y)) continue;
          if (++wrong <= 3) {
            ADD_FAILURE() << c.name << " over (" << part.left << "," << part.top << ")-(" << part.right << ","
                          << part.bottom << ") at " << x << "," << y << ": " << At(region, x, y) << " but "
                          << At(all, x, y) << " in the whole";
          }
        }
      }
    }
  }
}

}  // namespace

class PartsAtEveryLevel : public ::testing::TestWithParam<detail::SimdLevel> {
 protected:
  const SimdLevelCap cap_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(EffectPartTest, PartsAtEveryLevel, ::testing::ValuesIn(SimdLevels()));

TEST_P(PartsAtEveryLevel, BlursAndShadowsOverAPartEqualTheWhole) { ExpectPartsEqualWhole({}); }

TEST_P(PartsAtEveryLevel, BlursAndShadowsOverAPartEqualTheWholeAtAnotherDpi) { ExpectPartsEqualWhole({1.5f, 1.25f}); }

// The way a damaged region reaches a shadow: a kept composite redone where its other input
// changed asks the shadow, which keeps no output of its own the first time, for that part alone.
// The redone composite must equal one computed anew.
TEST(EffectPartTest, AKeptCompositeRedoneOverAShadowEqualsOneComputedAnew) {
  const auto picture = Shapes();
  const auto build = [&](const std::shared_ptr<Bitmap>& top) {
    auto shadow = On<ShadowEffect>(picture);
    shadow->BlurStandardDeviation(7.5f);
    shadow->Color({0.1f, 0, 0.25f, 1});
    shadow->CachesFirstOutput(false);
    auto composite = CompositeEffect::Create();
    composite->SetInput(0, shadow);
    composite->SetInput(1, top);
    return composite;
  };
  const auto top = BitmapOf(150, std::vector<Bgra>(150 * 110));
  const auto kept = build(top);
  Whole(*kept);
  for (const RectI& damage : {RectI{23, 47, 91, 96}, RectI{93, 62, 137, 96}, RectI{31, 5, 33, 108}, RectI{0, 0, 1, 1}}) {
    for (std::int32_t y = damage.top; y < damage.bottom; ++y) {
      std::uint8_t* row = top->Bits() + std::size_t{top->Stride()} * static_cast<std::size_t>(y);
      for (std::int32_t x = damage.left; x < damage.right; ++x) {
        const std::uint8_t a = static_cast<std::uint8_t>(x % 3 ? 0 : 90);
        row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = a / 2;
        row[4 * x + 3] = a;
      }
    }
    top->MarkDirty(damage);
    const auto fresh = build(BitmapOf(150, std::vector<Bgra>(150 * 110)));
    fresh->SetInput(1, Bitmap::Create(top->PixelSize(), std::span<const std::uint8_t>(top->Bits(), std::size_t{top->Stride()} * 110),
                                      top->Stride()));
    const PixelRegion redone = Whole(*kept), anew = Whole(*fresh);
    ASSERT_EQ(redone.rect, anew.rect);
    EXPECT_EQ(MaxDifference(redone, anew, anew.rect), 0)
        << "damage (" << damage.left << "," << damage.top << ")-(" << damage.right << "," << damage.bottom << ")";
  }
}

// The kernel itself, one channel as a shadow uses it: a line's recursion starts where the
// input starts, whichever part of the output is asked.
TEST(EffectPartTest, TheOneChannelBlurOfAPartEqualsTheWhole) {
  const auto noise = Noise({70, 50}, 5);
  std::vector<std::uint8_t> alpha(70 * 50);
  for (std::uint32_t i = 0; i < alpha.size(); ++i) alpha[i] = noise->Bits()[4 * i + 3];
  const detail::Plane in{alpha.data(), 70, {0, 0, 70, 50}};
  for (detail::BlurEdges edges : {detail::BlurEdges::Transparent, detail::BlurEdges::Clamp}) {
    const RectI whole{-9, -9, 79, 59};
    std::vector<std::uint8_t> all(std::size_t(whole.Width()) * whole.Height());
    detail::GaussianBlur(in, {all.data(), std::size_t(whole.Width()), whole}, 1, 2.5f, 1.5f, edges, detail::BlurLines::Whole);
    for (const RectI& part : {RectI{30, 20, 31, 21}, RectI{40, 10, 79, 30}, RectI{-9, 45, 12, 59}, RectI{20, 0, 50, 50}}) {
      std::vector<std::uint8_t> some(std::size_t(part.Width()) * part.Height());
      detail::GaussianBlur(in, {some.data(), std::size_t(part.Width()), part}, 1, 2.5f, 1.5f, edges, detail::BlurLines::Whole);
      for (std::int32_t y = part.top; y < part.bottom; ++y) {
        for (std::int32_t x = part.left; x < part.right; ++x) {
          ASSERT_EQ(some[std::size_t(y - part.top) * part.Width() + (x - part.left)],
                    all[std::size_t(y - whole.top) * whole.Width() + (x - whole.left)])
              << x << "," << y << (edges == detail::BlurEdges::Clamp ? " clamped" : " transparent");
        }
      }
    }
  }
}
