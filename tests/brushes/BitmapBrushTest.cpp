// The bitmap stamp brush: stamp positions along the stroke, the stamp made once, paint and erase
// modes, and what it does without touches, texture or devices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "StrokeRows.h"
#include "engine/brushes/BitmapBrush.h"
#include "engine/brushes/SimpleBrush.h"

using namespace Inkora;
using namespace Inkora::Testing;
using namespace Platform::Graphics;
using Platform::Graphics::Testing::MatchesGolden;
using Platform::Graphics::Testing::PixelAt;

namespace {

// A brush on a layer of w × h; draws go through the layer's render pass.
struct StampPad {
  StampPad(std::uint32_t w, std::uint32_t h, Bgra fill = {}) : size{w, h} {
    layer = std::make_shared<Layer>(FilledImage(context, w, h, fill), false);
    brush->SetProperties(ImageOf(context, 1, {{255, 255, 255, 255}}), 1, 10, Color::FromArgb(255, 0, 0, 0));
    layer->AddBrush(brush);
  }
  std::shared_ptr<Bitmap> Render() { return Flatten(context, *RenderNow(*layer, context), size); }
  void Add(const std::vector<float>& xs, float y = 2.5f) {
    for (float x : xs) brush->Add(TouchAt(x, y));
  }

  std::shared_ptr<DrawingContext> context = std::make_shared<DrawingContext>();
  SizeU size;
  std::shared_ptr<Layer> layer;
  std::shared_ptr<BitmapBrush> brush = std::make_shared<BitmapBrush>();
};

std::shared_ptr<XUImage> Patterned(const std::shared_ptr<DrawingContext>& context) {
  std::vector<Bgra> pixels;
  for (int i = 0; i < 16; ++i) pixels.push_back(i % 3 == 0 ? Bgra{0, 0, 0, 0} : Bgra{255, 255, 255, 255});
  return ImageOf(context, 4, pixels);
}

int Completions(BitmapBrush& brush, const std::shared_ptr<DrawingContext>& on) {
  int count = 0;
  brush.Draw(on, [&] { ++count; });
  return count;
}

}  // namespace

TEST(BitmapBrushTest, StampsAtSpacingMultiplesAndTheDistanceOnlyGrows) {
  StampPad pad(140, 5);
  // Length 100, then 130.
  pad.Add({0.5f, 40.5f, 80.5f, 120.5f});
  std::vector<double> stamps;
  for (int d = 10; d <= 100; d += 10) stamps.push_back(d + 0.5);
  // Points are found on chords, as the platform finds them: a few levels of slack.
  EXPECT_TRUE(RowsNear(AlphaRow(*pad.Render(), 2), ExpectedRow(140, stamps, 1), 10));
  pad.Add({140.5f});
  for (double d : {110.5, 120.5, 130.5}) stamps.push_back(d);
  EXPECT_TRUE(RowsNear(AlphaRow(*pad.Render(), 2), ExpectedRow(140, stamps, 1), 10));

  // A new stroke on the same brush goes on from 130: only stamps beyond it come.
  pad.brush->ClearTouches();
  pad.Add({0.5f, 40.5f, 80.5f, 120.5f, 160.5f, 200.5f}, 3.5f);
  EXPECT_TRUE(RowsNear(AlphaRow(*pad.Render(), 3), ExpectedRow(140, {}, 1), 10));
}

TEST(BitmapBrushTest, TheStampIsMadeOnceAtTheFirstStamp) {
  StampPad changed(40, 12), same(40, 12);
  for (StampPad* pad : {&changed, &same}) {
    pad->brush->SetProperties(FilledImage(pad->context, 4, 2, {255, 255, 255, 255}), 6, 5,
                              Color::FromArgb(255, 200, 30, 30));
    pad->brush->SetAngle(30);
    pad->Add({2, 8, 14}, 6);
    pad->Render();
  }
  changed.brush->SetColor(Color::FromArgb(255, 0, 0, 255));
  changed.brush->SetAngle(75);
  for (StampPad* pad : {&changed, &same}) pad->Add({20, 26, 32, 38}, 6);
  const auto a = changed.Render(), b = same.Render();
  for (std::uint32_t y = 0; y < 12; ++y) {
    for (std::uint32_t x = 0; x < 40; ++x) ASSERT_EQ(PixelAt(*a, x, y), PixelAt(*b, x, y)) << x << "," << y;
  }
  EXPECT_GT(PixelAt(*a, 30, 6).r, 0);
}

TEST(BitmapBrushTest, TouchesModesAndTextures) {
  // No touch: no completion. One touch in paint mode: a transparent layer.
  StampPad pad(16, 8, {10, 20, 30, 255});
  auto on = DrawingContext::CloneContext(*pad.context, pad.context->CreateBitmapCopy(*pad.layer->GetTexture()->GetBitmap()));
  EXPECT_EQ(Completions(*pad.brush, on), 0);
  pad.Add({4});
  EXPECT_EQ(Completions(*pad.brush, on), 1);
  EXPECT_EQ(PixelAt(*on->GetTargetBitmap(), 4, 2).a, 0);
  EXPECT_EQ(PixelAt(*on->GetTargetBitmap(), 12, 6).a, 0);

  // Modes other than paint and erase leave the layer as it was.
  StampPad other(16, 8, {10, 20, 30, 255});
  other.brush->BrushDrawMode(2);
  other.Add({0.5f, 6.5f, 12.5f});
  EXPECT_EQ(PixelAt(*other.Render(), 4, 2), (Bgra{10, 20, 30, 255}));

  // No texture at all fails as a texture without a bitmap does.
  StampPad bare(16, 8);
  bare.brush->SetTexture(nullptr);
  bare.Add({0.5f, 6.5f, 12.5f, 18.5f, 24.5f});
  auto target = DrawingContext::CloneContext(*bare.context, bare.context->CreateBitmapOfSize(16, 8));
  EXPECT_EQ(MessageOf([&] { bare.brush->Draw(target, [] {}); }), "Bitmap was null");
  bare.brush->SetTexture(std::make_shared<XUImage>());
  EXPECT_EQ(MessageOf([&] { bare.brush->Draw(target, [] {}); }), "Bitmap was null");
}

TEST(BitmapBrushTest, AfterDXDisposeItStartsAgainKeepingItsDistance) {
  StampPad pad(40, 5);
  pad.Add({0.5f, 10.5f, 20.5f, 26.5f});
  pad.brush->SetSpacing(5);
  auto on = DrawingContext::CloneContext(*pad.context, pad.context->CreateBitmapOfSize(40, 5));
  EXPECT_EQ(Completions(*pad.brush, on), 1);
  pad.brush->DXDispose();
  pad.Add({36.5f});
  EXPECT_EQ(Completions(*pad.brush, on), 1);
  // The new stamp bitmap holds only what came after the remembered 20.
  EXPECT_TRUE(RowsNear(AlphaRow(*on->GetTargetBitmap(), 2), ExpectedRow(40, {25.5, 30.5}, 1), 10));
}

TEST(BitmapBrushTest, Pictures) {
  // Paint mode, then erase mode with a simple brush after it in the same pass.
  StampPad paint(48, 24, {200, 100, 30, 255});
  paint.brush->SetProperties(Patterned(paint.context), 7, 4, Color::FromArgb(255, 30, 90, 220));
  paint.brush->SetAngle(20);
  paint.Add({4, 14, 26, 36, 44}, 12);
  EXPECT_TRUE(MatchesGolden(*paint.Render(), "bitmap_brush_paint"));

  StampPad erase(48, 24, {200, 100, 30, 255});
  erase.brush->SetProperties(Patterned(erase.context), 7, 4, Color::FromArgb(255, 30, 90, 220));
  erase.brush->BrushDrawMode(1);
  erase.Add({4, 14, 26, 36, 44}, 12);
  erase.brush->End();
  auto after = std::make_shared<SimpleBrush>();
  after->SetProperties(4, Color::FromArgb(128, 255, 255, 0), 1);
  after->Add(TouchAt(24, 2));
  after->Add(TouchAt(24, 22));
  after->End();
  erase.layer->AddBrush(after);
  const auto out = erase.Render();
  EXPECT_TRUE(MatchesGolden(*out, "bitmap_brush_erase"));
  // The simple brush blends over what the erase left: half-yellow over the picture, not a copy.
  EXPECT_EQ(PixelAt(*out, 24, 3).a, 255);
}
