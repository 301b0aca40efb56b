// How a layer's settings map onto its effect graph, and what the graph does to pixels.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace Inkora;
using namespace Inkora::Testing;
using namespace Platform::Graphics;
using Platform::Graphics::Testing::Near;
using Platform::Graphics::Testing::PixelAt;

namespace {

// Gives each test its own drawing context and short ways to make a layer. The tests look at two
// things: the settings of the graph's effects, with pointers compared to see which effect is the
// output, and the pixels that come out of RenderNow and Flatten.
class LayerEffectGraphTest : public ::testing::Test {
 protected:
  std::shared_ptr<DrawingContext> context = std::make_shared<DrawingContext>();

  std::shared_ptr<Layer> LayerOf(std::shared_ptr<XUImage> image) { return std::make_shared<Layer>(std::move(image), false); }
  std::shared_ptr<Layer> Solid(std::uint32_t w, std::uint32_t h, Bgra colour) {
    return LayerOf(FilledImage(context, w, h, colour));
  }
  // Renders the layer over the given picture, flattens the result into a bitmap of the given size
  // and reads one pixel. A pixel that nothing covers reads as transparent.
  Bgra Over(Layer& layer, const std::shared_ptr<Image>& below, std::uint32_t x, std::uint32_t y, SizeU size = {4, 4}) {
    return PixelAt(*Flatten(context, *RenderNow(layer, context, below), size), x, y);
  }
};

}  // namespace

TEST_F(LayerEffectGraphTest, AdjustmentValuesMapOntoTheirEffects) {
  // The width matters: the expected blur below scales with 1024.
  auto layer = Solid(1024, 2, {10, 20, 30, 255});
  auto& a = *layer->GetAdjustInfo();
  a.BlurValue(10);
  a.GrayValue(0.1f);
  a.ColorizeValue(121);
  a.SaturationValue(0.5f);
  a.BrightnessValue(0.4f);
  a.ContrastValue(1);
  a.SharpenValue(5);
  a.VignetteValue(30);
  a.HueValue(45);
  layer->Alpha(0.25f);
  RenderNow(*layer, context);
  // A reference into the graph, not a copy, so the checks after the second RenderNow see the
  // updated effects.
  const auto& n = layer->Graph().Effects();
  EXPECT_FLOAT_EQ(n.blur->StandardDeviation(), 1);  // 10 × 1024 × 0.2 ÷ 2048
  EXPECT_EQ(n.blur->BorderMode(), BorderMode::Hard);
  // Grey acts as a switch, not a strength: 0.1 already gives the full greyscale matrix, and 0
  // further down gives the identity.
  EXPECT_EQ(n.grey->Matrix(), ColorMatrix::Grayscale());
  EXPECT_EQ(n.tint->Color(), (ColorF{0, 1, 0, 1}));
  EXPECT_FLOAT_EQ(n.saturation->Saturation(), 1.5f);
  EXPECT_EQ(n.brightness->WhitePoint(), (PointF{0, 0.2f}));
  EXPECT_EQ(n.brightness->BlackPoint(), (PointF{0, 0}));
  ColorMatrix contrast = ColorMatrix::Scale(1.5f, 1.5f, 1.5f, 1);
  // The offset keeps middle grey in place: 0.5 × 1.5 - 0.25 = 0.5.
  contrast.m[4] = {-0.25f, -0.25f, -0.25f, 0};
  EXPECT_EQ(n.contrast->Matrix(), contrast);
  EXPECT_FLOAT_EQ(n.sharpen->Sharpness(), 0.5f);
  EXPECT_FLOAT_EQ(n.vignette->TransitionSize(), 0.3f);
  EXPECT_EQ(n.hue->Angle(), 45);
  EXPECT_EQ(n.opacity->Matrix(), ColorMatrix::Scale(1, 1, 1, 0.25f));

  a.BrightnessValue(-0.4f);
  a.GrayValue(0);
  RenderNow(*layer, context);
  // A negative value moves the black point by half its size, 0.4 / 2 = 0.2. The white point must
  // go to (1, 1) and not keep what the positive value set.
  EXPECT_EQ(n.brightness->BlackPoint(), (PointF{0.2f, 0}));
  EXPECT_EQ(n.brightness->WhitePoint(), (PointF{1, 1}));
  EXPECT_EQ(n.grey->Matrix(), ColorMatrix::Identity());
}

TEST_F(LayerEffectGraphTest, AnEmptyRecordLeavesThePixels) {
  // Covers opaque, translucent, clear and nearly clear pixels, because any detour through
  // unpremultiplied colour would lose the most precision at low alpha.
  const std::vector<Bgra> pixels = {{10, 200, 40, 255}, {30, 60, 90, 128}, {0, 0, 0, 0}, {5, 6, 7, 8}};
  auto layer = LayerOf(ImageOf(context, 2, pixels));
  const auto out = Flatten(context, *RenderNow(*layer, context), {2, 2});
  for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(PixelAt(*out, i % 2, i / 2), pixels[i]) << i;
}

TEST_F(LayerEffectGraphTest, ContrastOfMinusTwoIsFlatGreyWithItsAlpha) {
  auto layer = LayerOf(ImageOf(context, 2, {{10, 200, 40, 255}, {30, 60, 90, 128}}));
  layer->GetAdjustInfo()->ContrastValue(-2);
  const auto out = Flatten(context, *RenderNow(*layer, context), {2, 1});
  // A contrast of -2 takes the colour scale to 0 and the offset to 0.5, so both pixels turn middle
  // grey. The second has alpha 128, and premultiplied its grey is 64.
  EXPECT_EQ(PixelAt(*out, 0, 0), (Bgra{128, 128, 128, 255}));
  EXPECT_EQ(PixelAt(*out, 1, 0), (Bgra{64, 64, 64, 128}));
}

TEST_F(LayerEffectGraphTest, ShadowTakesItsAlphaFromTheLayerAndOutlineScalesAboutTheTranslation) {
  auto layer = Solid(4, 4, {0, 0, 0, 255});
  // The colour's own alpha of 10 must not show: the shadow gets its 0.5 from the layer.
  layer->ShadowColor(Platform::Graphics::Color::FromArgb(10, 255, 0, 0));
  layer->Alpha(0.5f);
  layer->SetShadowParams(2, 3, 4, true);
  layer->PhotoStrok(true);
  layer->SetPhotoStrokeparm(10);
  layer->ColorOfStrokePhoto(Platform::Graphics::Color::FromArgb(255, 0, 0, 255));
  layer->TranslationX(5);
  layer->TranslationY(6);
  const auto output = RenderNow(*layer, context);
  const auto& n = layer->Graph().Effects();
  // Compares pointers: with both shadow and outline on, the output is the effect that joins them.
  // The checks at the end switch one off at a time and expect the group of the other.
  EXPECT_EQ(output, n.shadowAndOutline);
  EXPECT_EQ(n.shadow->Color(), (ColorF{1, 0, 0, 0.5f}));
  EXPECT_EQ(n.shadow->BlurStandardDeviation(), 2);
  EXPECT_EQ(n.shadowMove->TransformMatrix(), Matrix3x2::Translation(3, 4));
  EXPECT_EQ(n.outline->Color(), (ColorF{0, 0, 1, 0.5f}));
  EXPECT_EQ(n.outline->BlurStandardDeviation(), 0);
  const Matrix3x2 scale = n.outlineScale->TransformMatrix();
  EXPECT_EQ(scale.m11, 3);
  EXPECT_EQ(scale.m22, 3);
  // Scaling by 3 about (5, 6) needs the offsets 5 - 3 × 5 = -10 and 6 - 3 × 6 = -12, so that the
  // point (5, 6) maps onto itself.
  EXPECT_EQ(scale.m31, 5 - 15);
  EXPECT_EQ(scale.m32, 6 - 18);

  layer->SetShadowParams(2, 3, 4, false);
  EXPECT_EQ(RenderNow(*layer, context), n.outlineGroup);
  layer->PhotoStrok(false);
  layer->SetShadowParams(2, 3, 4, true);
  EXPECT_EQ(RenderNow(*layer, context), n.shadowGroup);
}

TEST_F(LayerEffectGraphTest, BlendModesPickTheirEffect) {
  const auto below = FilledImage(context, 4, 4, {40, 80, 120, 255})->GetBitmap();
  auto layer = Solid(4, 4, {255, 255, 255, 255});
  const auto& n = layer->Graph().Effects();
  // NonSeted must act as Multiply. The modes in this list go through the blend effect, while
  // Normal and CutImage further down go through the composite effect.
  for (const auto& [mode, mapped] : std::vector<std::pair<BlendModes, BlendMode>>{
           {BlendModes::NonSeted, BlendMode::Multiply}, {BlendModes::Multiply, BlendMode::Multiply},
           {BlendModes::Screen, BlendMode::Screen}, {BlendModes::Division, BlendMode::Division}}) {
    layer->BlendMode(mode);
    EXPECT_EQ(RenderNow(*layer, context, below), n.blend);
    EXPECT_EQ(n.blend->Mode(), mapped);
  }
  layer->BlendMode(BlendModes::Normal);
  EXPECT_EQ(RenderNow(*layer, context, below), n.composite);
  EXPECT_EQ(n.composite->Mode(), CompositeMode::SourceOver);
  layer->BlendMode(BlendModes::CutImage);
  EXPECT_EQ(RenderNow(*layer, context, below), n.composite);
  EXPECT_EQ(n.composite->Mode(), CompositeMode::DestinationIn);
  // Without a picture below there is nothing to blend with.
  EXPECT_EQ(RenderNow(*layer, context), n.opacity);
}

TEST_F(LayerEffectGraphTest, BlendPixels) {
  const auto below = FilledImage(context, 4, 4, {40, 80, 120, 255})->GetBitmap();
  auto white = Solid(4, 4, {255, 255, 255, 255});
  white->BlendMode(BlendModes::Multiply);
  // White is 1 in every channel, so multiplying by it leaves the picture below as it was.
  EXPECT_EQ(Over(*white, below, 1, 1), (Bgra{40, 80, 120, 255}));

  // Two pixels wide and one high, so it leaves most of the 4 × 4 picture uncovered. CutImage keeps
  // the picture below only where the layer has alpha, so both the clear pixel and the uncovered
  // area end up empty.
  auto half = LayerOf(ImageOf(context, 2, {{0, 0, 255, 255}, {0, 0, 0, 0}}));
  half->BlendMode(BlendModes::CutImage);
  EXPECT_EQ(Over(*half, below, 0, 0), (Bgra{40, 80, 120, 255}));  // the layer's red does not show
  EXPECT_EQ(Over(*half, below, 1, 0), (Bgra{0, 0, 0, 0}));
  EXPECT_EQ(Over(*half, below, 3, 3), (Bgra{0, 0, 0, 0}));

  auto faint = Solid(4, 4, {0, 0, 255, 255});
  faint->Alpha(0.5f);
  // Half of the red layer over the picture: red is 0.5 × 255 + 0.5 × 120 = 187.5, while blue and
  // green are halved to 20 and 40. The tolerance of 1 allows for rounding.
  EXPECT_TRUE(Near(Over(*faint, below, 2, 2), {20, 40, 188, 255}, 1));
}

TEST_F(LayerEffectGraphTest, FillReplacesColourAndKeepsSoftAlpha) {
  auto layer = LayerOf(ImageOf(context, 2, {{20, 20, 20, 255}, {10, 10, 10, 64}}));
  layer->FillColor(Platform::Graphics::Color::FromArgb(255, 255, 0, 0));
  const auto out = Flatten(context, *RenderNow(*layer, context), {2, 1});
  EXPECT_EQ(PixelAt(*out, 0, 0), (Bgra{0, 0, 255, 255}));
  // The fill is red scaled by the pixel's alpha, so 64 and not 255; the pixel's own grey of 10 is
  // gone.
  EXPECT_EQ(PixelAt(*out, 1, 0), (Bgra{0, 0, 64, 64}));
}

TEST_F(LayerEffectGraphTest, PlacementFollowsAMoveBetweenFramesAndStaysWhenNothingMoves) {
  auto layer = Solid(2, 2, {10, 20, 30, 255});
  RenderNow(*layer, context);
  // Taken once and read after later renders: the graph must update this same effect, not replace
  // it.
  const auto& placement = *layer->Graph().Effects().placement;
  EXPECT_EQ(placement.TransformMatrix(), layer->ComputeTransform());
  layer->TranslationX(1);
  RenderNow(*layer, context);
  EXPECT_EQ(placement.TransformMatrix(), layer->ComputeTransform());
  // Moved by 1, the layer of two columns covers columns 1 and 2, so column 2 has its colour and
  // column 0 is clear.
  EXPECT_EQ(PixelAt(*Flatten(context, *RenderNow(*layer, context), {4, 4}), 2, 0), (Bgra{10, 20, 30, 255}));
  EXPECT_EQ(PixelAt(*Flatten(context, *RenderNow(*layer, context), {4, 4}), 0, 0), (Bgra{0, 0, 0, 0}));
}
