/*
 * Checks that work split over render threads gives the same result as work done on one. One test
 * draws a graph of each effect kind from EveryKind, keeps its bytes with Snapshot, and compares
 * them across thread counts and instruction sets. The others drive RenderThreads::For directly:
 * slices cover the range once, exceptions reach the caller, and jobs stay whole right after the
 * pool is resized. The thread count is shared by the whole process, so the fixture resets it after
 * each test.
 */
#include "platform/graphics/RenderThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

#include "EffectPictures.h"
#include "platform/graphics/AffineTransform2DEffect.h"
#include "platform/graphics/AlphaMaskEffect.h"
#include "platform/graphics/BlendEffect.h"
#include "platform/graphics/BrightnessEffect.h"
#include "platform/graphics/ColorMatrixEffect.h"
#include "platform/graphics/ColorSplashEffect.h"
#include "platform/graphics/CompositeEffect.h"
#include "platform/graphics/CropEffect.h"
#include "platform/graphics/EdgeDetectionEffect.h"
#include "platform/graphics/EffectRegistry.h"
#include "platform/graphics/GaussianBlurEffect.h"
#include "platform/graphics/HighlightsAndShadowsEffect.h"
#include "platform/graphics/ShadowEffect.h"
#include "platform/graphics/SharpenEffect.h"
#include "platform/graphics/Transform3DEffect.h"
#include "platform/graphics/VignetteEffect.h"

using namespace Platform::Graphics;
using namespace Platform::Graphics::Testing;

namespace {

class RenderThreadsTest : public ::testing::Test {
 protected:
  // Done in the destructor so that it also happens when an ASSERT leaves the test body early;
  // otherwise a count of 4 would carry over into later tests.
  ~RenderThreadsTest() override { RenderThreads::Count(0); }
};

// One graph of each kind of effect over a picture large enough to be split into many slices.
std::vector<std::shared_ptr<Effect>> EveryKind(const std::shared_ptr<Bitmap>& picture) {
  // Repeated calls have to build equal graphs in the same order, because the caller matches
  // outputs by index.
  std::vector<std::shared_ptr<Effect>> all;
  // Takes the base type, so settings that belong to one kind of effect are made before the effect
  // is handed over. It fills input 0; effects with two pictures set input 1 themselves.
  const auto on = [&](std::shared_ptr<Effect> e) {
    e->SetInput(0, picture);
    all.push_back(e);
    return e;
  };
  for (int m = 0; m < BlendModeCount; ++m) {
    auto blend = BlendEffect::Create();
    blend->Mode(static_cast<BlendMode>(m));
    // The size and number are the same on each call, so that outputs from separate calls can be
    // compared byte for byte.
    blend->SetInput(1, Noise(picture->PixelSize(), 77));
    on(blend);
  }
  // The bound is the value of the last mode and is included, whereas BlendModeCount above is a
  // count and is not.
  for (int m = 0; m <= static_cast<int>(CompositeMode::BoundedSourceCopy); ++m) {
    auto composite = CompositeEffect::Create();
    composite->Mode(static_cast<CompositeMode>(m));
    composite->SetInput(1, Noise(picture->PixelSize(), 78));
    on(composite);
  }
  for (BorderMode border : {BorderMode::Soft, BorderMode::Hard}) {
    auto blur = GaussianBlurEffect::Create();
    blur->StandardDeviation(6);
    blur->BorderMode(border);
    on(blur);
  }
  auto shadow = ShadowEffect::Create();
  shadow->BlurStandardDeviation(4);
  on(shadow);
  // Colour matrices that keep alpha, scale it down (a layer's opacity) and change it otherwise.
  ColorMatrix faded = ColorMatrix::Saturation(1.6f) * ColorMatrix::HueRotation(70);
  // Copied before the alpha row of faded is changed, so reshaped keeps the original row and
  // differs from the colour matrix in a single entry.
  ColorMatrix reshaped = faded;
  faded.m[3] = {0.1f, 0, 0, 0.6f};
  reshaped.m[0][3] = 0.4f;
  for (const ColorMatrix& m : {ColorMatrix::Saturation(1.6f) * ColorMatrix::HueRotation(70), faded, reshaped}) {
    auto matrix = ColorMatrixEffect::Create();
    matrix->Matrix(m);
    on(matrix);
  }
  auto brightness = BrightnessEffect::Create();
  brightness->WhitePoint({0, 0.4f});
  on(brightness);
  auto tones = HighlightsAndShadowsEffect::Create();
  tones->Shadows(0.6f);
  on(tones);
  auto sharpen = SharpenEffect::Create();
  sharpen->Sharpness(5);
  on(sharpen);
  on(EdgeDetectionEffect::Create());
  auto vignette = VignetteEffect::Create();
  vignette->TransitionSize(0.7f);
  on(vignette);
  auto crop = CropEffect::Create();
  // Lies inside the 211 by 163 picture used below, so all four sides are cut.
  crop->Rectangle({10, 20, 200, 150});
  on(crop);
  auto turned = AffineTransform2DEffect::Create();
  turned->TransformMatrix(Matrix3x2::Rotation(17, {100, 80}));
  on(turned);
  auto tilted = Transform3DEffect::Create();
  tilted->TransformMatrix(Matrix4x4::RotationY(30) * Matrix4x4::PerspectiveProjection(500));
  on(tilted);
  auto mask = AlphaMaskEffect::Create();
  mask->SetInput(1, Noise(picture->PixelSize(), 79));
  on(mask);
  // Made by id and set through SetValue, so this graph also passes through the registry and the
  // generic properties.
  auto splash = EffectRegistry::Create(ColorSplashEffect::Id);
  splash->SetValue(ColorSplashEffect::Min1, 0.2f);
  splash->SetValue(ColorSplashEffect::Max1, 0.5f);
  on(splash);
  return all;
}

// Copies row by row, 4 bytes a pixel, so that bytes between the end of one row and the start of
// the next never enter the comparison. A row 211 pixels wide gives 844 bytes.
std::vector<std::uint8_t> Snapshot(const Effect& effect) {
  const PixelRegion out = Whole(effect);
  std::vector<std::uint8_t> bytes;
  for (std::int32_t y = out.rect.top; y < out.rect.bottom; ++y) {
    bytes.insert(bytes.end(), out.At(out.rect.left, y), out.At(out.rect.left, y) + 4 * out.rect.Width());
  }
  return bytes;
}

}  // namespace

// Whatever the thread count and whichever instruction set the kernels run on: a picture must not
// depend on the machine that drew it.
TEST_F(RenderThreadsTest, EveryEffectGivesTheSameBytesOnAnyThreadCountAndInstructionSet) {
  // The odd width leaves pixels over after any even group: 211 = 26 * 8 + 3. Kernels that work on
  // groups must finish such a row with the same result.
  const auto picture = Scene({211, 163});
  RenderThreads::Count(1);
  std::vector<std::vector<std::uint8_t>> first;
  // The reference is drawn on one thread, before any cap on the instruction set is in place.
  for (const auto& effect : EveryKind(picture)) first.push_back(Snapshot(*effect));
  for (const detail::SimdLevel level : SimdLevels()) {
    // Lives until the end of this pass of the loop, so both thread counts run under the same
    // level.
    const SimdLevelCap cap(level);
    // One thread is repeated at each level, which tells a difference between instruction sets from
    // one between slices.
    for (unsigned threads : {1u, 4u}) {
      RenderThreads::Count(threads);
      ASSERT_EQ(RenderThreads::Count(), threads);
      // Built anew for each combination, so no output kept by an earlier graph can stand in for a
      // fresh drawing.
      const auto effects = EveryKind(picture);
      for (std::size_t i = 0; i < effects.size(); ++i) {
        EXPECT_EQ(Snapshot(*effects[i]), first[i])
            << "effect " << i << ", level " << static_cast<int>(level) << ", " << threads << " threads";
      }
    }
  }
}

TEST_F(RenderThreadsTest, EverySliceRunsOnceAndFailuresReachTheCaller) {
  RenderThreads::Count(4);
  // One counter per index, atomic because slices may run at the same time.
  std::vector<std::atomic<int>> seen(1000);
  // 1000 = 142 * 7 + 6, so the range does not divide evenly. The counters show that the remainder
  // is neither dropped nor run twice.
  RenderThreads::For(0, 1000, 7, [&](std::int32_t from, std::int32_t to) {
    EXPECT_GE(to - from, 1);
    for (std::int32_t i = from; i < to; ++i) ++seen[i];
    // A call from inside a slice runs there, serially.
    int inner = 0;
    // The plain int is enough only because the nested call stays on the thread that makes it; on
    // other threads the additions would race.
    RenderThreads::For(0, 3, 1, [&](std::int32_t a, std::int32_t b) { inner += b - a; });
    EXPECT_EQ(inner, 3);
  });
  for (const auto& s : seen) ASSERT_EQ(s, 1);
  // Needs the range to be really split: a single slice would start at 0 and never throw. Several
  // slices may fail, yet the caller catches one exception.
  EXPECT_THROW(RenderThreads::For(0, 100, 1,
                                  [](std::int32_t from, std::int32_t) {
                                    if (from >= 50) throw std::runtime_error("slice failed");
                                  }),
               std::runtime_error);
  // The pool still works afterwards.
  std::atomic<int> count{0};
  RenderThreads::For(0, 64, 1, [&](std::int32_t from, std::int32_t to) { count += to - from; });
  EXPECT_EQ(count, 64);
}

// Workers started by a resize must not take an earlier job for a new one: that miscounted the
// next job's workers, so it could end early or never.
TEST_F(RenderThreadsTest, JobsRightAfterAResizeRunWhole) {
  std::vector<std::atomic<int>> runs(4096);
  for (int round = 0; round < 200; ++round) {
    // Alternating 4 and 3 makes each round's count differ from the last, so the pool is resized
    // right before its first job.
    RenderThreads::Count(round % 2 == 0 ? 4 : 3);
    for (int job = 0; job < 3; ++job) {
      RenderThreads::For(0, static_cast<std::int32_t>(runs.size()), 1, [&](std::int32_t from, std::int32_t to) {
        for (std::int32_t i = from; i < to; ++i) runs[static_cast<std::size_t>(i)].fetch_add(1);
      });
    }
  }
  // 200 rounds of 3 jobs touch each index 600 times. A job that ended early leaves a lower count,
  // a slice run twice a higher one.
  for (const auto& count : runs) ASSERT_EQ(count.load(), 600);
}
