/*
 * Checks bitmaps as stores of pixels: creation limits, sizes in DIPs, copies from bitmaps and
 * memory, mapping for the CPU, and drawing to and from them. Most checks turn a call into its
 * error code with CodeOf, where 0 stands for a call that succeeded, and then read single pixels
 * with PixelAt. Copy tests start from Numbered, whose pixels carry their own coordinates, so a
 * wrong offset shows up as a wrong colour. Pixels are compared in B, G, R, A order whatever the
 * bitmap's format.
 */
#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "TestPictures.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/SolidColorBrush.h"

using namespace Platform::Graphics;
using Platform::Graphics::Testing::Bgra;
using Platform::Graphics::Testing::CodeOf;
using Platform::Graphics::Testing::PixelAt;

namespace {

// Pixel (x, y) of a colour bitmap made by Numbered holds blue x, green y, red 7, alpha 255.
std::shared_ptr<Bitmap> Numbered(SizeU size) {
  std::vector<std::uint8_t> data(std::size_t{size.width} * size.height * 4);
  for (std::uint32_t y = 0; y < size.height; ++y) {
    for (std::uint32_t x = 0; x < size.width; ++x) {
      // The index is widened to size_t before multiplying, and rows are packed without padding,
      // matching the pitch passed to Create.
      std::uint8_t* p = &data[(std::size_t{y} * size.width + x) * 4];
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = 7;
      p[3] = 255;
    }
  }
  return Bitmap::Create(size, data, size.width * 4);
}

// The pixel that Numbered puts at (x, y), so a copy test can name the source position it expects.
Bgra From(std::uint32_t x, std::uint32_t y) { return {int(x), int(y), 7, 255}; }

}  // namespace

TEST(BitmapTest, CreationChecksSizeDpiAndOptions) {
  struct Case {
    const char* name;
    SizeU size;
    BitmapProperties properties;
    std::int32_t code;
  };
  // CpuRead is accepted only together with CannotDraw, and not with Target; the last three rows of
  // the table try each combination.
  const auto cpu = BitmapOptions::CpuRead | BitmapOptions::CannotDraw;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Zero sizes are valid, and the limit is inclusive: MaximumSize passes and one more fails. NaN
  // has its own row because a check for negative values alone would miss it.
  const Case cases[] = {
      {"plain target", {10, 10}, {}, 0},
      {"zero size", {0, 0}, {}, 0},
      {"zero height", {5, 0}, {}, 0},
      {"largest", {Bitmap::MaximumSize, 1}, {}, 0},
      {"too wide", {Bitmap::MaximumSize + 1, 1}, {}, ErrorCode::MaximumSizeExceeded},
      {"negative dpi", {1, 1}, {PixelFormat::Bgra8Premultiplied, -96, 96}, ErrorCode::InvalidArgument},
      {"nan dpi", {1, 1}, {PixelFormat::Bgra8Premultiplied, 96, nan}, ErrorCode::InvalidArgument},
      {"cpu read", {3, 3}, {PixelFormat::Bgra8Premultiplied, 96, 96, cpu}, 0},
      {"cpu read drawable", {3, 3},
       {PixelFormat::Bgra8Premultiplied, 96, 96, BitmapOptions::CpuRead}, ErrorCode::InvalidArgument},
      {"cpu read target", {3, 3},
       {PixelFormat::A8Straight, 96, 96, cpu | BitmapOptions::Target}, ErrorCode::InvalidArgument},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodeOf([&] { Bitmap::Create(c.size, c.properties); }), c.code) << c.name;
  }
}

TEST(BitmapTest, SizeInDipsFollowsDpiAndNewPixelsAreTransparent) {
  // A DIP is 1/96 inch, so 30 pixels at 192 dpi are 15 DIPs and 10 pixels at 48 dpi are 20.
  const auto bitmap = Bitmap::Create({30, 10}, {PixelFormat::Bgra8Premultiplied, 192, 48});
  EXPECT_EQ(bitmap->Size(), (SizeF{15, 20}));
  EXPECT_EQ(bitmap->Bounds(96, 96), (RectF{0, 0, 15, 20}));
  // A dpi of 0 asks for the default of 96.
  const auto defaulted = Bitmap::Create({4, 4}, {PixelFormat::A8Straight, 0, 0});
  EXPECT_EQ(defaulted->DpiX(), 96);
  EXPECT_EQ(PixelAt(*bitmap, 29, 9), (Bgra{}));
  // The stride may be larger than the pixels of a row need, so only a lower bound is checked.
  EXPECT_GE(bitmap->Stride(), 30u * 4);
  EXPECT_GE(defaulted->Stride(), 4u);
  EXPECT_EQ(defaulted->BytesPerPixel(), 1u);
}

TEST(BitmapTest, SizesInDipsTruncateToWholePixels) {
  EXPECT_EQ(Bitmap::WholePixels({10.7f, 0.99f}), (SizeU{10, 0}));
  // Huge sizes stop at one past the maximum, so they still fail at creation instead of overflowing
  // the conversion to an integer.
  EXPECT_EQ(Bitmap::WholePixels({1e20f, 3}).width, Bitmap::MaximumSize + 1);
  EXPECT_EQ(CodeOf([] { Bitmap::WholePixels({-1, 3}); }), ErrorCode::InvalidArgument);
  EXPECT_EQ(CodeOf([] { Bitmap::WholePixels({std::nanf(""), 3}); }), ErrorCode::InvalidArgument);
  const auto dense = Bitmap::Create({30, 30}, {PixelFormat::Bgra8Premultiplied, 144, 144});
  // 30 pixels at 144 dpi are 20 DIPs, and the result takes DIPs as pixels, so it is 20 and not 30.
  EXPECT_EQ(Bitmap::WholePixels(dense->Size()), (SizeU{20, 20}));
}

TEST(BitmapTest, AlphaOnlyBitmapsHoldCoverageAndDrawAsBlack) {
  const auto mask = Bitmap::Create({4, 1}, {PixelFormat::A8Straight});
  auto context = DeviceContext::Create();
  context->Target(mask);
  context->BeginDraw();
  // Only the alpha of the white brush is kept: 0.5 × 255 is 127.5, stored as 128. Drawn over
  // white, that coverage of black leaves 255 - 128 = 127.
  context->FillRectangle({0, 0, 2, 1}, *SolidColorBrush::Create({1, 1, 1, 0.5f}));
  context->EndDraw();
  EXPECT_EQ(mask->Bits()[0], 128);
  EXPECT_EQ(mask->Bits()[3], 0);
  const auto picture = Testing::Drawn({4, 1}, [&](DeviceContext& dc) {
    dc.Clear(ColorF{1, 1, 1, 1});
    dc.DrawImage(*mask);
  });
  EXPECT_TRUE(Testing::Near(PixelAt(*picture, 0, 0), {127, 127, 127, 255}, 1)) << PixelAt(*picture, 0, 0);
  EXPECT_EQ(PixelAt(*picture, 3, 0), (Bgra{255, 255, 255, 255}));
}

TEST(BitmapTest, CheckedAndClippedCopiesOfRectanglesReachingOutside) {
  struct Case {
    const char* name;
    PointU to;
    std::optional<RectU> from;
    bool checkedFails;
    RectU clippedWrites;  // in the 4×4 destination; the source origin moves with it
  };
  // Adding the 2 pixel width to this wraps round to 1, so a bounds check made with a plain 32-bit
  // sum would accept it.
  const std::uint32_t far = std::numeric_limits<std::uint32_t>::max();
  // A checked copy fails if either rectangle reaches outside; a clipped one cuts it down. Past the
  // destination, 4×4 pixels placed at (3, 2) leave the 1×2 that fit, {3, 2, 4, 4}. An empty
  // rectangle inside both bitmaps is no error.
  const Case cases[] = {
      {"inside both", {1, 1}, RectU{0, 0, 2, 2}, false, {1, 1, 3, 3}},
      {"whole source", {0, 0}, std::nullopt, false, {0, 0, 4, 4}},
      {"past the source", {0, 0}, RectU{2, 2, 6, 6}, true, {0, 0, 2, 2}},
      {"past the destination", {3, 2}, RectU{0, 0, 4, 4}, true, {3, 2, 4, 4}},
      {"destination beyond", {4, 0}, RectU{0, 0, 1, 1}, true, {4, 0, 4, 0}},
      {"wrapping destination", {far, far}, RectU{0, 0, 2, 2}, true, {far, far, far, far}},
      {"source beyond", {0, 0}, RectU{5, 5, 9, 9}, true, {0, 0, 0, 0}},
      {"empty", {1, 1}, RectU{2, 2, 2, 2}, false, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto source = Numbered({4, 4});
    const RectU from = c.from.value_or(RectU{0, 0, 4, 4});

    const auto checked = Bitmap::Create({4, 4});
    const std::int32_t code = CodeOf([&] { checked->CopyFromBitmap(c.to, *source, c.from); });
    EXPECT_EQ(code, c.checkedFails ? ErrorCode::InvalidArgument : 0);

    const auto clipped = Bitmap::Create({4, 4});
    const RectU written = clipped->CopyFromBitmapClipped(c.to, *source, c.from);
    EXPECT_EQ(written, c.clippedWrites);
    for (std::uint32_t y = 0; y < 4; ++y) {
      for (std::uint32_t x = 0; x < 4; ++x) {
        const bool inside = x >= written.left && x < written.right && y >= written.top &&
                            y < written.bottom;
        // Adding before subtracting keeps the unsigned sum from going below zero, and the
        // expression is evaluated only for pixels inside the written rectangle.
        const Bgra expected = inside ? From(from.left + x - c.to.x, from.top + y - c.to.y) : Bgra{};
        ASSERT_EQ(PixelAt(*clipped, x, y), expected) << x << "," << y;
        // A refused copy must not have written even the part that would have fitted.
        if (c.checkedFails) {
          ASSERT_EQ(PixelAt(*checked, x, y), Bgra{}) << "checked copy wrote";
        }
      }
    }
  }
}

TEST(BitmapTest, InvertedRectanglesAndMixedFormatsAreRefused) {
  const auto colour = Numbered({4, 4});
  const auto alpha = Bitmap::Create({4, 4}, {PixelFormat::A8Premultiplied});
  // Left is 3 and right is 1. Clipping doesn't excuse an inverted rectangle, as the next check
  // shows.
  EXPECT_EQ(CodeOf([&] { colour->CopyFromBitmap({0, 0}, *colour, RectU{3, 0, 1, 2}); }),
            ErrorCode::InvalidArgument);
  EXPECT_EQ(CodeOf([&] { colour->CopyFromBitmapClipped({0, 0}, *colour, RectU{0, 3, 2, 1}); }),
            ErrorCode::InvalidArgument);
  EXPECT_EQ(CodeOf([&] { alpha->CopyFromBitmapClipped({0, 0}, *colour); }),
            ErrorCode::InvalidArgument);
  // Two alpha-only formats may be copied into each other although their alpha modes differ; colour
  // into alpha may not.
  const auto straight = Bitmap::Create({4, 4}, {PixelFormat::A8Straight});
  EXPECT_EQ(CodeOf([&] { straight->CopyFromBitmap({0, 0}, *alpha); }), 0);
}

TEST(BitmapTest, CopyOntoItselfMovesOverlappingRowsIntact) {
  const auto bitmap = Numbered({5, 5});
  // Moving down by one row means the bottom row has to go first, or each row would be overwritten
  // before it was read. The columns overlap as well, so the order within a row matters too.
  bitmap->CopyFromBitmap({1, 1}, *bitmap, RectU{0, 0, 4, 4});
  for (std::uint32_t y = 1; y < 5; ++y) {
    for (std::uint32_t x = 1; x < 5; ++x) ASSERT_EQ(PixelAt(*bitmap, x, y), From(x - 1, y - 1));
  }
  // The move back runs the other way and needs the opposite order. Pixel (1, 1) held the original
  // (0, 0), so the old values return.
  bitmap->CopyFromBitmap({0, 0}, *bitmap, RectU{1, 1, 5, 5});
  EXPECT_EQ(PixelAt(*bitmap, 0, 0), From(0, 0));
  EXPECT_EQ(PixelAt(*bitmap, 3, 3), From(3, 3));
}

TEST(BitmapTest, CopyFromMemoryChecksTheBufferItReads) {
  const auto bitmap = Bitmap::Create({4, 3});
  const std::vector<std::uint8_t> two(2 * 2 * 4, 9);
  struct Case {
    const char* name;
    std::optional<RectU> rect;
    std::size_t bytes;
    std::uint32_t pitch;
    std::int32_t code;
  };
  // Two rows of two pixels need a pitch of at least 2 × 4 = 8 and 16 bytes in all, so a pitch of 7
  // or 15 bytes is refused. The whole 4×3 bitmap at pitch 16 would need 48. An empty rectangle
  // reads nothing and accepts an empty buffer with pitch 0.
  const Case cases[] = {
      {"two by two", RectU{1, 1, 3, 3}, two.size(), 8, 0},
      {"short pitch", RectU{1, 1, 3, 3}, two.size(), 7, ErrorCode::InvalidArgument},
      {"short buffer", RectU{1, 1, 3, 3}, two.size() - 1, 8, ErrorCode::InvalidArgument},
      {"outside", RectU{3, 0, 5, 2}, two.size(), 8, ErrorCode::InvalidArgument},
      {"whole bitmap from a short buffer", std::nullopt, two.size(), 16, ErrorCode::InvalidArgument},
      {"nothing", RectU{2, 2, 2, 2}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodeOf([&] {
                bitmap->CopyFromMemory(c.rect, std::span(two.data(), c.bytes), c.pitch);
              }),
              c.code)
        << c.name;
  }
  EXPECT_EQ(PixelAt(*bitmap, 1, 1), (Bgra{9, 9, 9, 9}));
  EXPECT_EQ(PixelAt(*bitmap, 2, 2), (Bgra{9, 9, 9, 9}));
  // The cases share one bitmap, so these neighbours also show that the refused copies wrote
  // nothing here.
  EXPECT_EQ(PixelAt(*bitmap, 3, 2), Bgra{});
  EXPECT_EQ(PixelAt(*bitmap, 0, 1), Bgra{});
}

TEST(BitmapTest, OnlyCpuReadableBitmapsMapOnceAtATime) {
  const auto readable = Bitmap::Create(
      {2, 2}, {PixelFormat::Bgra8Premultiplied, 96, 96,
               BitmapOptions::CpuRead | BitmapOptions::CannotDraw});
  readable->CopyFromBitmap({0, 0}, *Numbered({2, 2}));
  const MappedRect mapped = readable->Map();
  // Rows are stepped by the mapped pitch, which need not be the width times 4.
  EXPECT_EQ(mapped.bits[mapped.pitch + 4], 1);  // blue of pixel (1, 1)
  // Map and Unmap must alternate; a second call of either kind is a state error, while mapping a
  // bitmap made without CpuRead is an argument error.
  EXPECT_EQ(CodeOf([&] { readable->Map(); }), ErrorCode::WrongState);
  readable->Unmap();
  EXPECT_EQ(CodeOf([&] { readable->Unmap(); }), ErrorCode::WrongState);
  EXPECT_EQ(CodeOf([&] { Numbered({2, 2})->Map(); }), ErrorCode::InvalidArgument);
}

TEST(BitmapTest, RgbaPreviewsKeepTheirByteOrderAtTheMemoryBoundary) {
  const std::vector<std::uint8_t> rgba = {200, 100, 50, 255};
  const auto preview = Bitmap::Create({1, 1}, rgba, 4, {PixelFormat::Rgba8Premultiplied});
  const auto target = Bitmap::Create({1, 1});
  auto context = DeviceContext::Create();
  context->Target(target);
  context->BeginDraw();
  context->DrawBitmap(*preview);
  context->EndDraw();
  // Byte 0 of the preview is red, so 200 has to end up in the red channel of the BGRA target.
  EXPECT_EQ(PixelAt(*target, 0, 0), (Bgra{50, 100, 200, 255}));

  const auto readable = Bitmap::Create(
      {1, 1}, {PixelFormat::Rgba8Premultiplied, 96, 96,
               BitmapOptions::CpuRead | BitmapOptions::CannotDraw});
  // The two colour formats may be copied into each other; the mapped bytes must then be in the
  // readable bitmap's own order, red first.
  readable->CopyFromBitmap({0, 0}, *target);
  const MappedRect mapped = readable->Map();
  // The bytes are copied out while the bitmap is still mapped.
  EXPECT_EQ(std::vector<std::uint8_t>(mapped.bits, mapped.bits + 4), rgba);
  readable->Unmap();
}

TEST(BitmapTest, ZeroSizeBitmapsDrawAndCopyNothing) {
  const auto empty = Bitmap::Create({0, 0});
  auto context = DeviceContext::Create();
  context->Target(empty);
  context->BeginDraw();
  context->Clear(ColorF{1, 0, 0, 1});
  context->FillRectangle({0, 0, 10, 10}, *SolidColorBrush::Create({0, 1, 0, 1}));
  context->EndDraw();
  const auto other = Numbered({2, 2});
  // With no source rectangle the whole 2×2 bitmap is meant, and clipping to an empty target leaves
  // nothing to write.
  EXPECT_EQ(empty->CopyFromBitmapClipped({0, 0}, *other), (RectU{0, 0, 0, 0}));
  // The checked copy accepts an empty source, since a zero-size rectangle fits anywhere inside the
  // destination.
  other->CopyFromBitmap({0, 0}, *empty);
  EXPECT_EQ(PixelAt(*other, 0, 0), From(0, 0));
}
