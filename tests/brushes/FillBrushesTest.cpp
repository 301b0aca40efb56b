// Brushes that repaint their layer from settings alone: the settings preview, the canvas
// gradient and the pattern fill.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/brushes/BrushSettingsPreview.h"
#include "engine/brushes/GradientBrush.h"
#include "engine/brushes/PatterFillBrush.h"
#include "engine/brushes/SimpleBrush.h"

using namespace Inkora;
using namespace Inkora::Testing;
using namespace Platform::Graphics;
using Platform::Graphics::Testing::MatchesGolden;
using Platform::Graphics::Testing::PixelAt;

namespace {

// A layer of one flat colour, transparent by default, with its own context. Render takes the path
// through the layer's brush list and flattens the result; DrawOnce calls a brush directly and
// leaves both the list and the texture alone. Colours are in blue, green, red, alpha order, so {0,
// 0, 80, 255} is a dark red.
struct FillPad {
  FillPad(std::uint32_t w, std::uint32_t h, Bgra fill = {}) : size{w, h} {
    layer = std::make_shared<Layer>(FilledImage(context, w, h, fill), false);
  }
  std::shared_ptr<Bitmap> Render() { return Flatten(context, *RenderNow(*layer, context), size); }
  // A direct draw on a copy of the layer's texture.
  std::pair<std::shared_ptr<Bitmap>, int> DrawOnce(Inkora::Brush& brush) {
    // A new copy for each call makes every draw start from the layer's texture, so results of
    // successive calls can be compared with each other.
    auto target = context->CreateBitmapCopy(*layer->GetTexture()->GetBitmap());
    int completions = 0;
    // Completions are counted instead of flagged, so a brush that completes twice fails the tests
    // that expect 1.
    brush.Draw(DrawingContext::CloneContext(*context, target), [&] { ++completions; });
    return {target, completions};
  }
  std::shared_ptr<DrawingContext> context = std::make_shared<DrawingContext>();
  SizeU size;
  std::shared_ptr<Layer> layer;
};

}  // namespace

TEST(BrushSettingsPreviewTest, OneDotOrARowOverWhatTheLayerHeld) {
  FillPad pad(320, 200, {0, 0, 80, 255});
  BrushSettingsPreview preview;
  preview.SetParameters(20.0, 1.0, 0.0);
  auto [out, completions] = pad.DrawOnce(preview);  // no touch needed
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(PixelAt(*out, 100, 68), (Bgra{255, 255, 255, 255}));
  EXPECT_EQ(PixelAt(*out, 100, 50), (Bgra{255, 255, 255, 255}));
  EXPECT_EQ(PixelAt(*out, 100, 46), (Bgra{0, 0, 80, 255}));  // outside: the layer as it was
  EXPECT_EQ(PixelAt(*out, 121, 68), (Bgra{0, 0, 80, 255}));
  // The base has no blue, so any blue here comes from the white dot.
  const int edge = PixelAt(*out, 119, 68).b;  // the disc's edge is antialiased
  EXPECT_GT(edge, 0);

  // Opacity 0.5 gives half-covered white; hardness softens.
  preview.SetParameters(20.0, 0.5, 0.0);
  // Half of white over the base: blue 0.5 × 255 ≈ 128, red 0.5 × 255 + 0.5 × 80 ≈ 168. The opaque
  // base keeps alpha at 255.
  EXPECT_EQ(PixelAt(*pad.DrawOnce(preview).first, 100, 68), (Bgra{128, 128, 168, 255}));
  preview.SetParameters(20.0, 1.0, 3.0);
  const auto soft = pad.DrawOnce(preview).first;
  // Row 49 lies just inside the hard dot and row 46 just outside it, so softening must darken the
  // first and bring some blue to the second.
  EXPECT_LT(PixelAt(*soft, 100, 49).b, 255);
  EXPECT_GT(PixelAt(*soft, 100, 46).b, 0);

  // Released resources are made again, to the same picture.
  preview.SetParameters(20.0, 1.0, 0.0);
  const auto before = pad.DrawOnce(preview).first;
  preview.ReleaseResources();
  const auto after = pad.DrawOnce(preview).first;
  // The sampled square reaches past the dot on every side, so its rim and the untouched base are
  // compared too.
  for (std::uint32_t y = 40; y < 100; y += 3) {
    for (std::uint32_t x = 70; x < 130; x += 3) ASSERT_EQ(PixelAt(*after, x, y), PixelAt(*before, x, y));
  }

  // The row of five, whatever size was given.
  BrushSettingsPreview row;
  row.SetParameters(1.0, 0.0, true);
  const auto dots = pad.DrawOnce(row).first;
  for (int i = 0; i < 5; ++i) {
    // Centres are 63.6 apart and radii grow by 2.6: the first dot is at 31.8 with radius 2.6, the
    // last at 286.2 with radius 13. The outer probe sits 1.5 beyond the radius to clear the
    // antialiased rim; for the first dot that is 35.9, pixel 35.
    const double x = i * 63.6 + 31.8, r = (i + 1) * 2.6;
    EXPECT_EQ(PixelAt(*dots, static_cast<std::uint32_t>(x), 32).b, 255) << i;
    EXPECT_EQ(PixelAt(*dots, static_cast<std::uint32_t>(x + r + 1.5), 32).b, 0) << i;
  }
  // The middle of the single dot stays empty, so the row replaces that dot and is not added to it.
  EXPECT_EQ(PixelAt(*dots, 100, 68).b, 0);
}

TEST(BrushSettingsPreviewTest, Picture) {
  FillPad pad(200, 200);
  BrushSettingsPreview preview;
  preview.SetParameters(6.0, 0.8, 3.0);
  // Only the dot's neighbourhood is compared: a 32 × 32 cut around (100, 68).
  auto full = pad.DrawOnce(preview).first;
  auto cut = pad.context->CreateBitmapOfSize(32, 32);
  // The rectangle is given by its edges, right and bottom excluded: 116 − 84 = 32 each way. It
  // leaves 16 pixels around the centre, room for the dot and its soft edge.
  cut->CopyFromBitmap({0, 0}, *full, RectU{84, 52, 116, 84});
  EXPECT_TRUE(MatchesGolden(*cut, "preview_soft_dot"));
}

namespace {

// `lw` × `lh` is the layer's size and `bw` × `bh` the box the gradient fills, centred in it. Red,
// near-white and blue are far enough apart for a reversed or shifted line to show.
std::shared_ptr<GradientBrushInfo> Gradient(double lw, double lh, double bw, double bh, float angle) {
  auto info = std::make_shared<GradientBrushInfo>();
  info->m_imageWidth(lw);
  info->m_imageHeight(lh);
  info->m_width(bw);
  info->m_height(bh);
  info->m_angle(angle);
  info->m_gradientStop(0.5f);
  info->m_firstColor(Color::FromArgb(255, 230, 30, 30));
  info->m_middleColor(Color::FromArgb(255, 240, 240, 240));
  info->m_secondColor(Color::FromArgb(255, 30, 60, 220));
  return info;
}

}  // namespace

TEST(GradientBrushTest, AnglesBoxesAndColours) {
  struct Case {
    std::string golden;
    float angle;
    double bw, bh;
  };
  for (const Case& c : std::vector<Case>{{"gradient_0", 0, 64, 32},
                                         {"gradient_90", 90, 64, 32},
                                         {"gradient_135", 135, 64, 32},
                                         {"gradient_180", 180, 64, 32},
                                         {"gradient_270", 270, 64, 32},
                                         {"gradient_margins", 30, 40, 20}}) {
    // The green base is not among the gradient's colours, so any of it left in the box or the
    // margins would show against the golden.
    FillPad pad(64, 32, {10, 200, 10, 255});
    GradientBrush brush(Gradient(64, 32, c.bw, c.bh, c.angle));
    EXPECT_TRUE(MatchesGolden(*pad.DrawOnce(brush).first, c.golden)) << c.golden;
  }
  // Margins of ox = 12 and oy = 6 stay transparent.
  FillPad pad(64, 32);
  GradientBrush boxed(Gradient(64, 32, 40, 20, 30));
  const auto out = pad.DrawOnce(boxed).first;
  // (64 − 40) ÷ 2 = 12 and (32 − 20) ÷ 2 = 6, so column 12 and row 6 are the first ones painted.
  EXPECT_EQ(PixelAt(*out, 11, 16).a, 0);
  EXPECT_EQ(PixelAt(*out, 12, 16).a, 255);
  EXPECT_EQ(PixelAt(*out, 30, 5).a, 0);
  EXPECT_EQ(PixelAt(*out, 30, 6).a, 255);

  // 400 is the last case, as an angle near 0 would be; 45 on a square box starts at its corner.
  const auto far = GradientBrush::LineFor(64, 32, 400);
  const auto near = GradientBrush::LineFor(64, 32, 0);
  // Equal x and different y: both lines start on the same vertical, at different heights.
  EXPECT_EQ(far.start.x, near.start.x);
  EXPECT_NE(far.start.y, near.start.y);
  const auto corner = GradientBrush::LineFor(32, 32, 45);
  // The line runs from the top right corner to the bottom left; the tolerance absorbs
  // floating-point rounding.
  EXPECT_NEAR(corner.start.x, 32, 1e-4);
  EXPECT_NEAR(corner.start.y, 0, 1e-4);
  EXPECT_NEAR(corner.end.x, 0, 1e-4);
  EXPECT_NEAR(corner.end.y, 32, 1e-4);

  // A fully transparent first colour paints opaque.
  auto clear = Gradient(8, 8, 8, 8, 0);
  clear->m_firstColor(Color::FromArgb(0, 230, 30, 30));
  // This pad starts transparent, so an alpha of 255 can only come from the brush.
  FillPad small(8, 8);
  GradientBrush transparentFirst(clear);
  EXPECT_EQ(PixelAt(*small.DrawOnce(transparentFirst).first, 7, 4).a, 255);
}

TEST(GradientBrushTest, ABoxWithoutAreaClearsTheLayerAndCompletes) {
  // NaN makes every ordered comparison false, so a check for "zero or less" alone would not catch
  // the second case.
  for (auto [bw, bh] : std::vector<std::pair<double, double>>{{0, 32}, {64, std::numeric_limits<double>::quiet_NaN()}}) {
    FillPad pad(64, 32, {10, 200, 10, 255});
    GradientBrush brush(Gradient(64, 32, bw, bh, 10));
    auto [out, completions] = pad.DrawOnce(brush);
    EXPECT_EQ(completions, 1);
    // The base was opaque, so alpha 0 proves that the layer was cleared and not merely skipped.
    EXPECT_EQ(PixelAt(*out, 30, 16).a, 0);
  }
  // After another brush in the same pass, the layer shows only the gradient.
  FillPad pad(64, 32);
  auto stroke = std::make_shared<SimpleBrush>();
  stroke->SetProperties(8, Color::FromArgb(255, 0, 0, 0), 1);
  stroke->Add(TouchAt(2, 16));
  stroke->Add(TouchAt(62, 16));
  stroke->End();
  pad.layer->AddBrush(stroke);
  auto brush = std::make_shared<GradientBrush>(Gradient(64, 32, 64, 32, 0));
  brush->End();
  pad.layer->AddBrush(brush);
  // The same golden was matched above by a direct draw over green. Here the base is transparent
  // with a black stroke on it, so nothing from beneath may show through.
  EXPECT_TRUE(MatchesGolden(*pad.Render(), "gradient_0"));
}

namespace {

// A 32 × 32 pattern: a blue square with a transparent quarter at its bottom right.
std::shared_ptr<XUImage> Tile(const std::shared_ptr<DrawingContext>& context) {
  std::vector<Bgra> pixels;
  for (int y = 0; y < 32; ++y) {
    // Green grows by 8 per column, up to 248, so a pixel's colour tells which tile column it came
    // from.
    for (int x = 0; x < 32; ++x) pixels.push_back(x >= 16 && y >= 16 ? Bgra{0, 0, 0, 0} : Bgra{200, x * 8, 0, 255});
  }
  return ImageOf(context, 32, pixels);
}

}  // namespace

TEST(PatterFillBrushTest, TilesFromTheOriginOverRed) {
  FillPad pad(120, 64, {0, 255, 0, 255});
  pad.Render();  // the working copy already refreshed once
  // The second pass starts from the baked result of the first and must match the same golden, so
  // repeated fills may not build up.
  for (int pass = 0; pass < 2; ++pass) {
    auto brush = std::make_shared<PatterFillBrush>();
    brush->SetTexture(Tile(pad.context), {100, 50});
    pad.layer->AddBrush(brush);
    const auto out = pad.Render();
    EXPECT_TRUE(pad.layer->Brushes().empty());  // ended itself: baked and dropped
    EXPECT_TRUE(MatchesGolden(*out, "pattern_fill")) << pass;
    // Column 40 is column 8 of the second tile: green 8 × 8 = 64.
    EXPECT_EQ(PixelAt(*out, 40, 10), (Bgra{200, 64, 0, 255}));  // tile (1, 0) at x 32
    EXPECT_EQ(PixelAt(*out, 20, 20), (Bgra{0, 0, 255, 255}));   // transparent quarter: red
    EXPECT_EQ(PixelAt(*out, 110, 10), (Bgra{0, 0, 255, 255}));  // right of 100
    EXPECT_EQ(PixelAt(*out, 10, 55), (Bgra{0, 0, 255, 255}));   // below 50
    // Row 49 is row 17 of the second tile row. Column 10 is left of the transparent quarter, so
    // the pixel is opaque with green 10 × 8 = 80.
    EXPECT_EQ(PixelAt(*out, 10, 49), (Bgra{200, 80, 0, 255}));  // second row, cut at 50
  }
  FillPad none(16, 16, {0, 255, 0, 255});
  PatterFillBrush zero;
  zero.SetTexture(Tile(none.context), {0, 0});
  // An area of no size draws no tile, but the layer still turns red.
  EXPECT_EQ(PixelAt(*none.DrawOnce(zero).first, 4, 4), (Bgra{0, 0, 255, 255}));
  auto [first, a] = none.DrawOnce(zero);
  auto [second, b] = none.DrawOnce(zero);
  EXPECT_EQ(PixelAt(*first, 8, 8), PixelAt(*second, 8, 8));
}

TEST(PatterFillBrushTest, WithoutATextureOrItsBitmap) {
  FillPad pad(16, 16, {0, 255, 0, 255});
  PatterFillBrush bare;
  auto [out, completions] = pad.DrawOnce(bare);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(PixelAt(*out, 4, 4), (Bgra{0, 255, 0, 255}));
  bare.SetTexture(Tile(pad.context), {16, 16});
  bare.DXDispose();
  EXPECT_EQ(pad.DrawOnce(bare).second, 1);

  PatterFillBrush lost;
  // This image has neither a bitmap nor a load handler, so the draw throws instead of waiting.
  lost.SetTexture(std::make_shared<XUImage>(), {16, 16});
  EXPECT_EQ(MessageOf([&] { pad.DrawOnce(lost); }), "Bitmap was null");

  // One loaded on request is drawn at the frame after its load.
  auto texture = std::make_shared<XUImage>();
  std::vector<UImageLoadedHandler> asked;
  // The handler only stores the callback, which lets the test decide when the load finishes.
  texture->LoadRequestHandler([&](std::shared_ptr<DrawingContext>, UImageLoadedHandler loaded) {
    asked.push_back(std::move(loaded));
  });
  auto later = std::make_shared<PatterFillBrush>();
  later->SetTexture(texture, {16, 16});
  pad.layer->AddBrush(later);
  EXPECT_EQ(PixelAt(*pad.Render(), 4, 4), (Bgra{0, 255, 0, 255}));
  ASSERT_EQ(asked.size(), 1u);
  // The bitmap must exist before the callback runs, since the callback is what announces it to the
  // brush.
  texture->CreateBitmapFor(pad.context, *Tile(pad.context)->GetBitmap());
  // Cleared first, so the flag read below can only have been set by the callback.
  pad.layer->IsDrawNeeded(false);
  asked[0](pad.context, texture);
  EXPECT_TRUE(pad.layer->IsDrawNeeded());
  EXPECT_EQ(PixelAt(*pad.Render(), 4, 4), (Bgra{200, 32, 0, 255}));
}
