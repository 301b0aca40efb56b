// The merge-layer, run-out, tiny-planet and gradient mask brushes.
#include <gtest/gtest.h>

#include "PictureBrushesTestSupport.h"
#include "engine/brushes/GradientMaskBrush.h"
#include "engine/brushes/MergeLayerBrush.h"
#include "engine/brushes/RunOutBrush.h"
#include "engine/brushes/TinyPlanetBrush.h"
#include "engine/core/RadialStretchEffect.h"
#include "engine/core/RunOutEffect.h"
#include "engine/core/TinyPlanetEffect.h"
#include "platform/graphics/BitmapBrush.h"
#include "platform/graphics/LinearGradientBrush.h"
#include "platform/graphics/RadialGradientBrush.h"
#include "platform/graphics/RectangleGeometry.h"

using namespace Inkora;
using namespace Inkora::Testing;
using namespace Platform::Graphics;
using Platform::Graphics::Testing::MatchesGolden;
using Platform::Graphics::Testing::PixelAt;
using Platform::Runtime::ArgumentOutOfRangeException;

namespace {

// Each test gets its own fixture object, so nothing drawn in one reaches another. The context is
// declared first because the picture is made with it.
class StretchBrushesTest : public ::testing::Test {
 protected:
  std::shared_ptr<DrawingContext> context = std::make_shared<DrawingContext>();
  std::shared_ptr<XUImage> picture = ScenePicture(context, 64, 48);
};

}  // namespace

TEST_F(StretchBrushesTest, MergeStacksTheGivenPicturesInOrder) {
  auto info = std::make_shared<MergeLayerBrushInfo>();
  auto brush = std::make_shared<MergeLayerBrush>(info);
  // A translucent red over an opaque scene over a half-covering blue.
  brush->SetLayer(picture);
  // Opaque blue in Bgra order, half as wide as the canvas, so part of the scene beneath stays
  // visible.
  brush->SetLayer(FilledImage(context, 32, 48, {255, 0, 0, 255}));
  brush->SetLayer(FilledImage(context, 64, 24, {0, 0, 128, 128}));
  // A count below 0 or above the number of pictures given is refused before anything is drawn or
  // released, so the same stack can be drawn once the count is right.
  info->layersCount(-1);
  EXPECT_THROW(DrawInLayer(context, brush, {64, 48}), ArgumentOutOfRangeException);
  info->layersCount(4);
  EXPECT_THROW(DrawInLayer(context, brush, {64, 48}), ArgumentOutOfRangeException);
  EXPECT_EQ(brush->PictureCount(), 3u);  // intact
  info->layersCount(3);
  const auto drawn = DrawInLayer(context, brush, {64, 48}, {0, 255, 0, 255});
  EXPECT_EQ(drawn.completions, 1);
  // A finished draw lets go of its pictures; they must be given again for the next one.
  EXPECT_EQ(brush->PictureCount(), 0u);
  EXPECT_TRUE(MatchesGolden(*drawn.picture, "merge_stack", 1));

  info->layersCount(1);
  EXPECT_THROW(DrawInLayer(context, brush, {64, 48}), ArgumentOutOfRangeException);  // not given again

  brush->SetLayer(picture);
  brush->SetLayer(FilledImage(context, 64, 48, {255, 0, 0, 255}));
  brush->SetLayer(FilledImage(context, 64, 48, {0, 0, 255, 255}));
  // Two of three are drawn. The second covers the first completely, so the blue also shows that
  // later pictures lie on top.
  info->layersCount(2);
  const auto two = DrawInLayer(context, brush, {64, 48});
  EXPECT_EQ(PixelAt(*two.picture, 10, 10), (Bgra{255, 0, 0, 255}));  // the third released, not drawn
  EXPECT_EQ(brush->PictureCount(), 0u);

  brush->SetLayer(picture);
  // A count of 0 is valid, unlike −1: the draw completes, leaves the canvas green and still
  // releases the picture.
  info->layersCount(0);
  const auto none = DrawInLayer(context, brush, {64, 48}, {0, 255, 0, 255});
  EXPECT_EQ(none.completions, 1);
  EXPECT_EQ(brush->PictureCount(), 0u);
  EXPECT_EQ(PixelAt(*none.picture, 10, 10), (Bgra{0, 255, 0, 255}));
}

TEST_F(StretchBrushesTest, RunOutKeepsTheEffectOfItsFirstDraw) {
  auto brush = std::make_shared<RunOutBrush>();
  // Without a texture the draw leaves the canvas alone but reports its completion.
  const auto nothing = DrawInLayer(context, brush, {64, 48}, {0, 255, 0, 255});
  EXPECT_EQ(nothing.completions, 1);
  EXPECT_EQ(PixelAt(*nothing.picture, 5, 5), (Bgra{0, 255, 0, 255}));

  brush->SetTexture(picture, std::make_shared<BitmapInfo>(64, 48));
  brush->SetType(RunoutType::LeftRunout);
  brush->SetValues(PointF{10, 20}, PointF{50, 20}, 0, 20);
  const auto first = DrawInLayer(context, brush, {64, 48}).picture;
  EXPECT_TRUE(MatchesGolden(*first, "runout_down", 1));
  // Comes after the first draw, which has already settled the effect. The type and the radial
  // values are accepted, yet the effect's id stays that of RunOutEffect.
  brush->SetType(RunoutType::DualRunoutVertical);
  brush->SetValues(PointF{32, 24}, 20, 0, 0, 2);
  EXPECT_EQ(brush->Effect()->Definition().id, RunOutEffect::Id);
  // The kept effect still takes new values of its own kind, so moving the line changes the next
  // picture.
  brush->SetValues(PointF{10, 30}, PointF{50, 30}, 0, 10);  // shows at the next draw
  EXPECT_GT(LargestDifference(*DrawInLayer(context, brush, {64, 48}).picture, *first), 0);

  auto radial = std::make_shared<RunOutBrush>();
  radial->SetTexture(picture, std::make_shared<BitmapInfo>(64, 48));
  // The same type and values as above, but set before the first draw, so this brush gets the
  // radial effect.
  radial->SetType(RunoutType::DualRunoutVertical);
  radial->SetValues(PointF{32, 24}, 20, 0, 0, 2);
  EXPECT_TRUE(MatchesGolden(*DrawInLayer(context, radial, {64, 48}, {0, 255, 0, 255}).picture, "runout_radial", 1));
  EXPECT_EQ(radial->Effect()->Definition().id, RadialStretchEffect::Id);

  auto unloadable = std::make_shared<RunOutBrush>();
  // A missing texture is passed over quietly, whereas one without a bitmap makes the draw throw.
  unloadable->SetTexture(std::make_shared<XUImage>(), std::make_shared<BitmapInfo>(8, 8));
  EXPECT_EQ(MessageOf([&] { DrawInLayer(context, unloadable, {8, 8}); }), "Bitmap was null");
}

TEST_F(StretchBrushesTest, TinyPlanetScalesToTheHeightAndPutsTheTransformBack) {
  auto brush = std::make_shared<TinyPlanetBrush>();
  EXPECT_EQ(DrawInLayer(context, brush, {8, 8}).completions, 1);

  // 2000 × 1000 at height 500: scale (0.25, 0.5), so the planet fills 500 × 500.
  auto wide = FilledImage(context, 2000, 1000, {40, 120, 200, 255});
  // The width of 0 shows that the height alone sets the size: 500 / 2000 = 0.25 across and 500 /
  // 1000 = 0.5 down.
  brush->SetTexture(wide, std::make_shared<BitmapInfo>(0, 500));
  brush->SetValues(20, 0, 0, 0, 0, 50);
  auto canvas = context->CreateBitmapOfSize(600, 600);
  auto target = DrawingContext::CloneContext(*context, canvas);
  // An unusual transform set by the caller, so that resetting to the identity would not pass for
  // putting it back.
  target->Device().Transform(Matrix3x2::Translation(3, 7));
  int completions = 0;
  brush->Draw(target, [&] { ++completions; });
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(target->Device().Transform(), Matrix3x2::Translation(3, 7));
  EXPECT_GT(PixelAt(*canvas, 250, 250).a, 0);
  EXPECT_EQ(PixelAt(*canvas, 560, 560).a, 0);  // beyond the 500 × 500 square

  const auto effect = brush->Effect();
  brush->SetValues(40, 90, 0, 0, 0, 50);
  DrawInLayer(context, brush, {64, 48});
  // The same effect object is used again. New values change its parameters, while the height of
  // 500 from the texture stays.
  EXPECT_EQ(brush->Effect(), effect);
  EXPECT_EQ(effect->GetFloat(TinyPlanetEffect::Rotate), 90);
  EXPECT_EQ(effect->GetFloat(TinyPlanetEffect::Height), 500);

  auto small = std::make_shared<TinyPlanetBrush>();
  small->SetTexture(picture, std::make_shared<BitmapInfo>(64, 48));
  small->SetValues(20, 30, 0, 0, 0, 50);
  EXPECT_TRUE(MatchesGolden(*DrawInLayer(context, small, {64, 48}).picture, "tiny_planet", 1));
}

TEST_F(StretchBrushesTest, GradientAxesAndRadius) {
  auto info = std::make_shared<GradientInfo>();
  info->m_gradientMode(true);
  GradientMaskBrush brush(info);
  const std::vector<std::tuple<float, PointF, PointF>> axes = {
      {0, {0, 0}, {400, 320}}, {45, {0, 180}, {400, 140}}, {300, {200, 0}, {120, 320}},
      {100, {40, 320}, {360, 0}}, {200, {400, 240}, {0, 80}},
  };
  // The table fits four units for each degree past the start of a quarter. At 45 the start is 45 ×
  // 4 = 180 down the left side and the end 320 − 180 = 140 on the right; at 100 they are 10 × 4 =
  // 40 and 400 − 40 = 360.
  for (const auto& [angle, start, end] : axes) {
    info->m_angle(angle);
    // Works out the axis for this size, so it has to run before StartPoint and EndPoint are read.
    brush.Gradient(400, 320);
    EXPECT_EQ(brush.StartPoint(), start) << angle;
    EXPECT_EQ(brush.EndPoint(), end) << angle;
  }
  info->m_gradientMode(false);
  info->m_radiusCoefficient(100);
  // The cast holds because the mode was switched to radial two lines up. At a coefficient of 100
  // the radius is half the diagonal: 300 and 400 give 500, so 250.
  const auto radial = std::static_pointer_cast<RadialGradientBrush>(brush.Gradient(300, 400));
  EXPECT_EQ(radial->Properties().radiusX, 250);
  EXPECT_EQ(radial->Properties().center, (PointF{150, 200}));
}

TEST_F(StretchBrushesTest, GradientPictures) {
  for (const bool centre : {true, false}) {
    auto info = std::make_shared<GradientInfo>();
    info->SourceImage(picture);
    info->m_radiusCoefficient(80);
    info->m_effectMode(centre);
    auto brush = std::make_shared<GradientMaskBrush>(info);
    // Without a touch the brush neither draws nor calls its completion, unlike the brushes above
    // when they lack a texture.
    EXPECT_EQ(DrawInLayer(context, brush, {64, 48}).completions, 0);  // no touch
    brush->Add(TouchAt(0, 0));
    auto canvas = FilledImage(context, 64, 48, {0, 255, 0, 255});
    auto target = DrawingContext::CloneContext(*context, canvas->GetBitmap());
    target->Device().AntialiasMode(AntialiasMode::PerPrimitive);
    brush->Draw(target, [] {});
    EXPECT_EQ(target->Device().AntialiasMode(), AntialiasMode::PerPrimitive);
    // The second draw starts from the other mode, so a brush that simply left one fixed mode
    // behind would fail one of the two checks. Both draws land on the same canvas, and the golden
    // picture holds them together.
    target->Device().AntialiasMode(AntialiasMode::Aliased);
    brush->Draw(target, [] {});
    EXPECT_EQ(target->Device().AntialiasMode(), AntialiasMode::Aliased);
    EXPECT_TRUE(MatchesGolden(*canvas->GetBitmap(), centre ? "gradient_radial_centre" : "gradient_radial_edge", 1));
  }
  auto info = std::make_shared<GradientInfo>();
  info->SourceImage(picture);
  info->m_gradientMode(true);
  info->m_angle(30);
  info->m_gradientStop(0.3f);
  auto brush = std::make_shared<GradientMaskBrush>(info);
  brush->Add(TouchAt(0, 0));
  EXPECT_TRUE(MatchesGolden(*DrawInLayer(context, brush, {64, 48}).picture, "gradient_linear", 1));
}

// The linear fade works out its opacity per pixel itself: within a level of the platform's own
// gradient as the opacity brush, for every quarter of the axis table, stops near either end and
// odd sizes.
TEST_F(StretchBrushesTest, TheLinearFadeIsThePlatformsGradientWithinALevel) {
  for (const SizeU size : {SizeU{64, 48}, SizeU{37, 53}}) {
    const auto source = ScenePicture(context, size.width, size.height);
    // The multiples of 90 are where the axis table changes quarter, and 89, 269.5 and 359 come
    // just before such a change.
    for (const float angle : {0.0f, 30.0f, 89.0f, 90.0f, 135.0f, 180.0f, 225.0f, 269.5f, 270.0f, 300.0f, 359.0f}) {
      for (const float stop : {0.05f, 0.3f, 0.5f, 0.95f}) {
        // Names the combination in every failure below, as one check serves all sizes, angles and
        // stops.
        SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height << ", angle " << angle << ", stop " << stop);
        auto info = std::make_shared<GradientInfo>();
        info->SourceImage(source);
        info->m_gradientMode(true);
        info->m_angle(angle);
        info->m_gradientStop(stop);
        auto brush = std::make_shared<GradientMaskBrush>(info);
        brush->Add(TouchAt(0, 0));
        const auto drawn = DrawInLayer(context, brush, size).picture;

        // The reference starts fully transparent, so it holds nothing but the faded picture.
        auto expected = DrawingContext::CloneContext(*context, FilledImage(context, size.width, size.height, {})->GetBitmap());
        auto& device = expected->Device();
        const RectF whole{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
        device.BeginDraw();
        // The reference takes its opacity from the brush's own Gradient, with the same axis and
        // stops. What is compared is therefore the opacity per pixel, not the choice of axis.
        device.FillGeometry(*RectangleGeometry::Create(whole), *BitmapBrush::Create(source->GetBitmap()),
                            brush->Gradient(size.width, size.height).get());
        device.EndDraw();
        // One level is allowed because the two ways of working out the opacity may round
        // differently.
        EXPECT_LE(LargestDifference(*drawn, *expected->GetTargetBitmap()), 1);
      }
    }
  }
}
