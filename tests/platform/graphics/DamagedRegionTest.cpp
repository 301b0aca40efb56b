// Where a change shows: a bitmap knows where it was drawn, effects carry that region to their
// output (a colour matrix keeps it, a 3 × 3 kernel grows it by a pixel, a blur counts as
// changed everywhere), and a kept output redone only there has the same bytes as one computed
// anew.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ColorMatrixEffect.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/GaussianBlurEffect.h"
#include "platform/graphics/SharpenEffect.h"
#include "platform/graphics/SolidColorBrush.h"

using namespace Platform::Graphics;

namespace {

// Every test starts from these pixels: a flat background with one partly transparent ellipse, so
// that sharpening and blurring have an edge to work on. Drawing them is itself a recorded write,
// which is why the tests read a content version only after this returns.
std::shared_ptr<Bitmap> Canvas() {
  auto bitmap = Bitmap::Create({96, 64});
  auto dc = DeviceContext::Create();
  dc->Target(bitmap);
  dc->BeginDraw();
  dc->Clear(ColorF{0.2f, 0.4f, 0.6f, 1});
  dc->FillEllipse({{40, 30}, 20, 12}, *SolidColorBrush::Create({0.9f, 0.1f, 0.1f, 0.8f}));
  dc->EndDraw();
  return bitmap;
}

// Each call is a complete BeginDraw to EndDraw pass through a context of its own, so the bitmap
// sees it as a separate write and a version read between two calls tells them apart.
void Fill(const std::shared_ptr<Bitmap>& bitmap, const RectF& rect, const ColorF& colour) {
  auto dc = DeviceContext::Create();
  dc->Target(bitmap);
  dc->BeginDraw();
  dc->FillRectangle(rect, *SolidColorBrush::Create(colour));
  dc->EndDraw();
}

// Equal rectangles count as inside each other, so a pair of calls with the arguments swapped
// bounds an answer from below and from above.
bool Inside(const RectI& inner, const RectI& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// The rectangles have to agree first, because At is asked with the coordinates of each region.
// Rows are compared one at a time, so bytes between the end of one row and the start of the next
// never count. At four bytes a pixel, a row 96 pixels wide compares 384 bytes.
bool SameBytes(const PixelRegion& a, const PixelRegion& b) {
  if (!(a.rect == b.rect)) return false;
  for (std::int32_t y = a.rect.top; y < a.rect.bottom; ++y) {
    if (std::memcmp(a.At(a.rect.left, y), b.At(b.rect.left, y), 4 * static_cast<std::size_t>(a.rect.Width())) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

TEST(DamagedRegionTest, ABitmapKnowsWhereItWasDrawnUntilItIsWrittenBlindly) {
  auto bitmap = Canvas();
  const std::uint64_t before = bitmap->ContentVersion();
  // Nothing changed gives an empty rectangle, which differs from no value at all: the latter means
  // that the change cannot be located.
  EXPECT_EQ(bitmap->ChangedSince(before), RectI{});
  Fill(bitmap, {10, 12, 20, 18}, {0, 1, 0, 1});
  const auto first = bitmap->ChangedSince(before);
  ASSERT_TRUE(first);
  EXPECT_TRUE(Inside({10, 12, 20, 18}, *first));
  // Together with the check above, this pins the answer between the drawn rectangle and the same
  // one widened by two pixels on each side.
  EXPECT_TRUE(Inside(*first, {8, 10, 22, 20})) << "only a pixel or so of slack";
  const std::uint64_t middle = bitmap->ContentVersion();
  Fill(bitmap, {60, 40, 70, 50}, {0, 0, 1, 1});
  const auto second = bitmap->ChangedSince(middle);
  ASSERT_TRUE(second);
  // The version in middle was read after the first fill, so only the second one may count. Asked
  // from before, the answer has to cover both fills, at least (10, 12) to (70, 50).
  EXPECT_FALSE(Inside({10, 12, 20, 18}, *second)) << "the earlier write is not asked about";
  EXPECT_TRUE(Inside({10, 12, 20, 18}, *bitmap->ChangedSince(before)));
  EXPECT_TRUE(Inside({60, 40, 70, 50}, *bitmap->ChangedSince(before)));
  // Many writes later the oldest merge, and the answer can only grow.
  for (int i = 0; i < 12; ++i) Fill(bitmap, {float(i), 0, float(i) + 1, 1}, {1, 1, 1, 1});
  // By now fourteen writes lie between before and the present. Merging may make the rectangle too
  // large, but it must neither lose the oldest writes nor turn into no value.
  ASSERT_TRUE(bitmap->ChangedSince(before));
  EXPECT_TRUE(Inside({60, 40, 70, 50}, *bitmap->ChangedSince(before)));
  // MarkDirty names no region, so a question that reaches back past it has no answer. A question
  // from the current version still gets the empty rectangle.
  bitmap->MarkDirty();
  EXPECT_FALSE(bitmap->ChangedSince(before));
  EXPECT_EQ(bitmap->ChangedSince(bitmap->ContentVersion()), RectI{});
}

TEST(DamagedRegionTest, EffectsCarryTheRegionAndRedoOnlyItWithTheSameBytes) {
  auto bitmap = Canvas();
  auto matrix = ColorMatrixEffect::Create();
  matrix->Matrix(ColorMatrix::Scale(0.5f, 1, 1, 1));
  matrix->SetInput(0, bitmap);
  auto sharpen = SharpenEffect::Create();
  sharpen->Sharpness(4);
  // Sharpen and blur hang on the same matrix effect, so one write to the bitmap reaches both
  // through it.
  sharpen->SetInput(0, matrix);
  auto blur = GaussianBlurEffect::Create();
  blur->StandardDeviation(2);
  blur->SetInput(0, matrix);
  const EffectScale scale{};
  const RectI all = sharpen->OutputBounds(scale);
  // Both outputs have to be computed before the bitmap changes. Otherwise there is no kept output
  // to redo in part, and the byte comparisons below would only compare two full computations.
  sharpen->Evaluate(all, scale);
  blur->Evaluate(all, scale);
  const std::uint64_t matrixBefore = matrix->ContentVersion();
  const std::uint64_t sharpenBefore = sharpen->ContentVersion();
  const std::uint64_t blurBefore = blur->ContentVersion();

  Fill(bitmap, {50, 20, 58, 26}, {0.1f, 0.9f, 0.3f, 1});
  // The bitmap is asked with a version taken from the matrix effect, which relies on bitmaps and
  // effects counting versions on one common scale.
  const auto drawn = bitmap->ChangedSince(matrixBefore);
  ASSERT_TRUE(drawn);
  EXPECT_EQ(matrix->ChangedSince(matrixBefore, scale), drawn);
  const auto spread = sharpen->ChangedSince(sharpenBefore, scale);
  ASSERT_TRUE(spread);
  // A pixel of a 3 × 3 kernel reads its direct neighbours, so a change reaches one pixel further
  // each way. If drawn were exactly (50, 20) to (58, 26), this would be (49, 19) to (59, 27).
  EXPECT_EQ(*spread, (RectI{drawn->left - 1, drawn->top - 1, drawn->right + 1, drawn->bottom + 1}));
  EXPECT_FALSE(blur->ChangedSince(blurBefore, scale));

  // A new effect with the same settings has no earlier output, so it computes everything and
  // serves as the reference for the one that was partly redone.
  auto matrixAnew = ColorMatrixEffect::Create();
  matrixAnew->Matrix(ColorMatrix::Scale(0.5f, 1, 1, 1));
  matrixAnew->SetInput(0, bitmap);
  EXPECT_TRUE(SameBytes(matrix->Evaluate(all, scale), matrixAnew->Evaluate(all, scale)));
  auto sharpenAnew = SharpenEffect::Create();
  sharpenAnew->Sharpness(4);
  // The reference reads the same matrix effect as the kept one, so a difference in bytes can only
  // come from the sharpening step.
  sharpenAnew->SetInput(0, matrix);
  EXPECT_TRUE(SameBytes(sharpen->Evaluate(all, scale), sharpenAnew->Evaluate(all, scale)));
  auto blurAnew = GaussianBlurEffect::Create();
  blurAnew->StandardDeviation(2);
  blurAnew->SetInput(0, matrix);
  EXPECT_TRUE(SameBytes(blur->Evaluate(all, scale), blurAnew->Evaluate(all, scale)));

  // A property of its own: the whole output may change, and is redone to the same bytes.
  const std::uint64_t redone = sharpen->ContentVersion();
  sharpen->Sharpness(7);
  ASSERT_TRUE(sharpen->ChangedSince(redone, scale));
  // Unlike the blur after a write, a changed property gives a region. It must cover the whole
  // output and may be larger.
  EXPECT_TRUE(Inside(all, *sharpen->ChangedSince(redone, scale)));
  sharpenAnew->Sharpness(7);
  EXPECT_TRUE(SameBytes(sharpen->Evaluate(all, scale), sharpenAnew->Evaluate(all, scale)));
}
