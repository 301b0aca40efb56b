/*
 * Checks a bitmap whose pixels can be replaced from an encoded picture or edited in place. One
 * test encodes generated pixels to PNG, loads them with SetSource, edits the buffer, then encodes
 * and decodes again, so it follows the data both ways. The other covers refusal, where the earlier
 * size and pixels must survive.
 */
#include "platform/imaging/WriteableBitmap.h"

#include <gtest/gtest.h>

#include "platform/imaging/BitmapEncoder.h"
#include "platform/runtime/Exceptions.h"
#include "tests/platform/imaging/ImageSamples.h"

using namespace Platform::Imaging;
using namespace Lumiva::Testing;

TEST(WriteableBitmapTest, StartsTransparentAndTakesTheDecodedSizeFromItsSource) {
  auto bitmap = std::make_shared<WriteableBitmap>(1, 1);
  EXPECT_EQ(bitmap->PixelWidth(), 1u);
  EXPECT_EQ(PixelAt(bitmap->PixelBuffer(), 0, 0), (Bgra{0, 0, 0, 0}));
  int invalidations = 0;
  bitmap->Invalidated.add([&] { ++invalidations; });

  PixelBuffer picture = Solid(30, 20, {10, 20, 30, 40});
  bitmap->SetSource(BitmapEncoder::Encode(ImageFormat::Png, {picture.View()}));
  EXPECT_EQ(bitmap->PixelWidth(), 30u);
  EXPECT_EQ(bitmap->PixelHeight(), 20u);
  EXPECT_EQ(bitmap->PixelBuffer().Stride(), 120u);
  EXPECT_EQ(LargestDifference(bitmap->PixelBuffer(), picture), 0);
  EXPECT_EQ(invalidations, 1);

  // Pixels written in place are what an encoder reads next.
  bitmap->PixelBuffer().Row(19)[4 * 29 + 2] = 40;
  // SetSource raised the event itself, but after a write through the buffer the caller has to call
  // Invalidate.
  bitmap->Invalidate();
  EXPECT_EQ(invalidations, 2);
  PixelBuffer again = BitmapDecoder::Create(BitmapEncoder::Encode(ImageFormat::Png, {bitmap->PixelBuffer().View()})).GetPixels();
  EXPECT_EQ(PixelAt(again, 29, 19), (Bgra{10, 20, 40, 40}));
}

TEST(WriteableBitmapTest, ASourceThatFailsLeavesTheBitmapAsItWas) {
  WriteableBitmap bitmap(3, 2);
  bitmap.PixelBuffer().Row(1)[0] = 9;
  // Starts with a real GIF signature but ends inside the screen descriptor that must follow it.
  const std::vector<std::uint8_t> notAPicture = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
  EXPECT_THROW(bitmap.SetSource(notAPicture), Platform::Runtime::FormatException);
  EXPECT_EQ(bitmap.PixelWidth(), 3u);
  EXPECT_EQ(bitmap.PixelHeight(), 2u);
  EXPECT_EQ(bitmap.PixelBuffer().Row(1)[0], 9);
  EXPECT_THROW(WriteableBitmap(70000, 1), Platform::Runtime::NotSupportedException);
}
