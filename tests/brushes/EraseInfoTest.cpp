// The eraser mask record: how touches become a path in the mask, and the two renderers.
#include <gtest/gtest.h>

#include "EraserBrushesSupport.h"
#include "engine/brushes/EraseInfo.h"
#include "platform/graphics/GaussianBlurEffect.h"
#include "platform/graphics/SolidColorBrush.h"

using namespace Inkora;
using namespace Inkora::Testing;
using namespace Platform::Graphics;

namespace {

// What a path holds, figure by figure.
struct Recorder final : GeometrySink {
  // Only figure starts and cubics are kept. Lines and quadratic segments are dropped without a
  // trace, so a test on this recorder says nothing about them.
  std::vector<PointF> starts;
  std::vector<BezierSegment> cubics;
  void SetFillMode(FillMode) override {}
  void BeginFigure(PointF start, FigureBegin) override { starts.push_back(start); }
  void AddLine(PointF) override {}
  void AddBezier(const BezierSegment& bezier) override { cubics.push_back(bezier); }
  void AddQuadraticBezier(const QuadraticBezierSegment&) override {}
  void EndFigure(FigureEnd) override {}
  void Close() override {}
};

// Exact comparison works because the coordinates in these tests are small whole numbers, which a
// float holds without error.
bool Same(PointF a, PointF b) { return a.x == b.x && a.y == b.y; }

// Supplies what the two mask renderers need: a device context and a mask of one alpha byte per
// pixel that can be drawn into. Tests that only build the path do without both.
std::shared_ptr<EraseInfo> RecordWithMask(const std::shared_ptr<DrawingContext>& context, SizeU size) {
  auto info = std::make_shared<EraseInfo>();
  info->deviceContext = context->CreateDeviceContext();
  info->maskBitmap = Bitmap::Create(size, {PixelFormat::A8Premultiplied, 96, 96, BitmapOptions::Target});
  return info;
}

// One byte per pixel, so x is the byte offset within a row. Rows are Stride() bytes apart, which
// need not equal the width.
int AlphaAt(const Bitmap& mask, std::uint32_t x, std::uint32_t y) { return mask.Bits()[std::size_t{y} * mask.Stride() + x]; }

}  // namespace

TEST(EraseInfoTest, TouchesBecomeCubicsInMaskPixels) {
  struct Case {
    const char* name;
    std::vector<PointF> touches;
    float margin, scale;
    std::size_t cubics;
    BezierSegment first;
  };
  // The first cubic takes three touches and each further one two more, so 3, 4 and 5 touches give
  // 1, 1 and 2 cubics. Scale divides the positions, and the margin is added twice: 5 moves the
  // path by 10.
  const std::vector<Case> cases = {
      {"three", {{0, 0}, {10, 0}, {10, 10}}, 0, 1, 1, {{0, 0}, {10, 0}, {10, 10}}},
      {"four leave the last out", {{0, 0}, {10, 0}, {10, 10}, {50, 50}}, 0, 1, 1, {{0, 0}, {10, 0}, {10, 10}}},
      {"five", {{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}}, 0, 1, 2, {{0, 0}, {10, 0}, {10, 10}}},
      {"scale 2 halves", {{0, 0}, {10, 0}, {10, 10}}, 0, 2, 1, {{0, 0}, {5, 0}, {5, 5}}},
      {"margin 5 shifts by 10", {{0, 0}, {10, 0}, {10, 10}}, 5, 1, 1, {{10, 10}, {20, 10}, {20, 20}}},
  };
  DrawingContext context;
  for (const Case& c : cases) {
    auto info = std::make_shared<EraseInfo>();
    info->margin = c.margin;
    info->scale = c.scale;
    for (PointF p : c.touches) info->touches.push_back(TouchAt(p.x, p.y));
    // TouchPathGeometry returns a function, and calling that with a context builds the path from
    // the record's touches.
    const auto geometry = TouchPathGeometry(info)(context);
    Recorder recorder;
    std::static_pointer_cast<PathGeometry>(geometry)->Stream(recorder);
    ASSERT_EQ(recorder.starts.size(), 1u) << c.name;
    // The figure starts at the first touch, which is also the first control point of the first
    // cubic.
    EXPECT_TRUE(Same(recorder.starts[0], c.first.point1)) << c.name;
    ASSERT_EQ(recorder.cubics.size(), c.cubics) << c.name;
    const BezierSegment& got = recorder.cubics[0];
    EXPECT_TRUE(Same(got.point1, c.first.point1) && Same(got.point2, c.first.point2) &&
                Same(got.point3, c.first.point3))
        << c.name;
  }
}

TEST(EraseInfoTest, LongListsKeepTheirEndAndNoTouchIsAnEmptyPath) {
  DrawingContext context;
  auto info = std::make_shared<EraseInfo>();
  std::vector<std::shared_ptr<Touch>> touches;
  for (int i = 0; i < 6; ++i) touches.push_back(TouchAt(static_cast<float>(i), 0));
  info->touches = touches;
  // Called for its effect on the record: building the path also shortens the touch list. Of six
  // touches the last two stay, with the final one doubled, which is just enough for one cubic.
  TouchPathGeometry(info)(context);
  ASSERT_EQ(info->touches.size(), 3u);
  // Pointers are compared, so the list must keep the same touch objects and not equal copies.
  EXPECT_EQ(info->touches[0], touches[4]);
  EXPECT_EQ(info->touches[1], touches[5]);
  EXPECT_EQ(info->touches[2], touches[5]);

  info->touches.clear();
  const auto empty = std::static_pointer_cast<PathGeometry>(TouchPathGeometry(info)(context));
  // An empty list still gives a geometry, just one without figures, so callers need no null check.
  EXPECT_EQ(empty->FigureCount(), 0u);
}

TEST(EraseInfoTest, StrokeWidthShrinksWithTheMargin) {
  const auto context = std::make_shared<DrawingContext>();
  // At the same stroke width of 20, a margin of 20 leaves a band of only 10 rows.
  for (const auto& [margin, expected] : std::vector<std::pair<float, int>>{{0, 20}, {20, 10}}) {
    auto info = RecordWithMask(context, {140, 80});
    info->margin = margin;
    info->strokeWidth = 20;
    info->strokeBrush = SolidColorBrush::Create({0, 0, 0, 1});
    // A straight cubic along y = 20 (+ 2 × margin).
    for (PointF p : {PointF{10, 20}, PointF{40, 20}, PointF{70, 20}}) info->touches.push_back(TouchAt(p.x, p.y));
    const auto geometry = TouchPathGeometry(info)(*context);
    StrokeIntoMask(info)(context->Device(), *geometry);
    int rows = 0;
    // Counts the rows in one column that are more than half covered. The margin shifts the path by
    // twice its value, so the column moves along: 40 without a margin, 80 with 20, the middle of
    // the stroke both times.
    for (std::uint32_t y = 0; y < 80; ++y) rows += AlphaAt(*info->maskBitmap, 40 + static_cast<std::uint32_t>(2 * margin), y) > 127;
    EXPECT_EQ(rows, expected) << margin;
  }
}

TEST(EraseInfoTest, FillsAccumulateAndStrokesReplace) {
  const auto context = std::make_shared<DrawingContext>();
  auto info = RecordWithMask(context, {100, 40});
  info->strokeWidth = 6;
  info->strokeBrush = SolidColorBrush::Create({0, 0, 0, 1});
  // Sets the whole touch list anew, so a shape does not depend on what building the previous path
  // left in the record. Five touches that return to their start make a closed outline of two
  // cubics.
  const auto shapeAt = [&](float x) {
    info->touches = {TouchAt(x, 5), TouchAt(x + 20, 5), TouchAt(x + 20, 30), TouchAt(x, 30), TouchAt(x, 5)};
    return TouchPathGeometry(info)(*context);
  };
  // One fill function serves both shapes and must not clear the mask in between. Points inside
  // each shape are then full, and x = 45, in the gap between them, stays empty.
  const auto fill = FillIntoMask(info);
  fill(context->Device(), *shapeAt(5));
  fill(context->Device(), *shapeAt(60));
  EXPECT_EQ(AlphaAt(*info->maskBitmap, 15, 20), 255);
  EXPECT_EQ(AlphaAt(*info->maskBitmap, 70, 20), 255);
  EXPECT_EQ(AlphaAt(*info->maskBitmap, 45, 20), 0);

  // The mask still holds both fills here. Each stroke has to wipe it first, so only the second
  // outline is left at the end.
  const auto stroke = StrokeIntoMask(info);
  stroke(context->Device(), *shapeAt(5));
  stroke(context->Device(), *shapeAt(60));
  EXPECT_EQ(AlphaAt(*info->maskBitmap, 5, 5), 0);  // the first outline is gone
  EXPECT_EQ(AlphaAt(*info->maskBitmap, 60, 5), 255);
}

TEST(EraseInfoTest, AlphaBlurEqualsTheBlurEffectsAlpha) {
  auto mask = Bitmap::Create({90, 60}, {PixelFormat::A8Premultiplied, 96, 96, BitmapOptions::Target});
  const auto noise = Platform::Graphics::Testing::Noise({90, 60}, 7);
  for (std::uint32_t y = 0; y < 60; ++y) {
    // The noise picture has four bytes per pixel with alpha last, hence 4 × x + 3. Only that byte
    // goes into the one-byte mask.
    for (std::uint32_t x = 0; x < 90; ++x) mask->Bits()[std::size_t{y} * mask->Stride() + x] = noise->Bits()[std::size_t{y} * noise->Stride() + 4 * x + 3];
  }
  // The bytes were written directly through Bits(), so the bitmap has to be told that its content
  // changed.
  mask->MarkDirty();
  for (const BorderMode border : {BorderMode::Soft, BorderMode::Hard}) {
    // Sigma 0 covers the case without any blur.
    for (const float sigma : {0.0f, 1.5f, 6.0f, 30.0f}) {
      auto blur = GaussianBlurEffect::Create();
      blur->SetInput(0, mask);
      blur->StandardDeviation(sigma);
      blur->BorderMode(border);
      // The blurred area can reach beyond the mask, so left and top may be negative. The output
      // bitmap takes its size from these bounds and not from the mask.
      const RectI bounds = blur->OutputBounds({1, 1});
      const PixelRegion effect = blur->Evaluate(bounds, {1, 1});
      auto out = Bitmap::Create({static_cast<std::uint32_t>(bounds.Width()), static_cast<std::uint32_t>(bounds.Height())},
                                {PixelFormat::A8Premultiplied, 96, 96, BitmapOptions::Target});
      // The bounds' corner is passed as the origin of `out`: with a left edge of −18, column −18
      // would land in byte 0. The loop below subtracts the same corner.
      BlurAlpha(*mask, sigma, border, *out, {bounds.left, bounds.top}, bounds);
      int mismatches = 0;
      for (std::int32_t y = bounds.top; y < bounds.bottom; ++y) {
        for (std::int32_t x = bounds.left; x < bounds.right; ++x) {
          const int alpha = out->Bits()[std::size_t(y - bounds.top) * out->Stride() + std::size_t(x - bounds.left)];
          // Alpha is the top byte of the effect's 32-bit pixel. The two must agree exactly;
          // counting the differences gives one message per sigma and border and not one per pixel.
          mismatches += alpha != static_cast<int>(effect.Pixel(x, y) >> 24);
        }
      }
      EXPECT_EQ(mismatches, 0) << sigma;
    }
  }
}
