#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/imaging/BitmapDecoder.h"
#include "platform/imaging/BitmapEncoder.h"
#include "platform/imaging/ImagingThreads.h"
#include "tests/platform/imaging/ImageSamples.h"

using namespace Platform::Imaging;
using namespace Lumiva::Testing;

namespace {

// Restores the default thread count whatever a test set.
class PngEncoderTest : public ::testing::Test {
 protected:
  void TearDown() override { ImagingThreads::Count(0); }
};

// Noise over gradients, with every alpha from 0 to 255 unless opaque: rows that different filters
// suit. Premultiplied, so colour never exceeds alpha.
PixelBuffer Noisy(std::uint32_t width, std::uint32_t height, bool opaque = false) {
  std::uint32_t state = 2463534242u;
  return Generate(width, height, [&](std::uint32_t x, std::uint32_t y) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const std::uint8_t alpha = opaque ? 255 : static_cast<std::uint8_t>((x + 3 * y) % 256);
    auto channel = [&](std::uint32_t c) { return static_cast<std::uint8_t>(c % 256 * alpha / 255); };
    return Bgra{channel(x + (state & 7)), channel(y * 2 + (state >> 8 & 3)), channel(x * y), alpha};
  });
}

std::vector<std::uint8_t> Png(const BitmapFrame& frame, EncoderOptions options = {}) {
  return BitmapEncoder::Encode(ImageFormat::Png, frame, options);
}

// Same bytes a pixel as the decoder's output; for Ignore the alpha the decoder gives, 255.
PixelBuffer Expected(const PixelBuffer& source, BitmapAlphaMode mode) {
  PixelBuffer copy = source.Clone();
  if (mode == BitmapAlphaMode::Ignore)
    for (std::uint32_t y = 0; y < copy.Height(); ++y)
      for (std::uint32_t x = 0; x < copy.Width(); ++x) copy.Row(y)[4 * x + 3] = 255;
  return copy;
}

}  // namespace

// Every file is read back by libpng to exactly the pixels written: single and many bands, with and
// without alpha, every filter and a spread of levels.
TEST_F(PngEncoderTest, EveryFileDecodesBackBitForBit) {
  struct Size {
    std::uint32_t width, height;
    bool opaque;
  };
  // 700 × 900 holds three bands of RGB rows and two of RGBA rows, the last one short.
  for (Size size : {Size{1, 1, false}, Size{5, 3, false}, Size{5, 3, true}, Size{700, 900, false}, Size{700, 900, true}}) {
    PixelBuffer image = Noisy(size.width, size.height, size.opaque);
    for (BitmapAlphaMode mode : {BitmapAlphaMode::Premultiplied, BitmapAlphaMode::Straight, BitmapAlphaMode::Ignore}) {
      const BitmapAlphaMode readAs = mode == BitmapAlphaMode::Straight ? BitmapAlphaMode::Straight : BitmapAlphaMode::Premultiplied;
      const PixelBuffer expected = Expected(image, mode);
      const BitmapFrame frame{image.View(), BitmapPixelFormat::Bgra8, mode};
      for (PngFilter filter : {PngFilter::None, PngFilter::Sub, PngFilter::Up, PngFilter::Average, PngFilter::Paeth,
                               PngFilter::Adaptive})
        for (int level : {0, 1, 2, 4, 6, 9}) {
          // Every filter and level on the small images; on the large one every filter at the default
          // level, and the adaptive filter with no compression and the fastest too.
          if (size.width > 5 && level != 4 && !(filter == PngFilter::Adaptive && level < 2)) continue;
          SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + (size.opaque ? " opaque" : "") + " mode " +
                       std::to_string(static_cast<int>(mode)) + " filter " + std::to_string(static_cast<int>(filter)) +
                       " level " + std::to_string(level));
          auto encoded = Png(frame, {.PngFilter = filter, .PngCompressionLevel = level});
          PixelBuffer decoded = BitmapDecoder::Create(encoded).GetPixels(readAs);
          ASSERT_EQ(LargestDifference(decoded, expected), 0);
        }
    }
  }
}

TEST_F(PngEncoderTest, TheBytesDoNotDependOnTheNumberOfThreads) {
  PixelBuffer image = Noisy(640, 1700);  // four bands
  ImagingThreads::Count(1);
  EXPECT_EQ(ImagingThreads::Count(), 1u);
  const auto alone = Png({image.View()});
  for (unsigned threads : {2u, 3u, 8u}) {
    ImagingThreads::Count(threads);
    EXPECT_EQ(Png({image.View()}), alone) << threads;
  }
  ImagingThreads::Count(0);
  EXPECT_GE(ImagingThreads::Count(), 1u);
  EXPECT_EQ(LargestDifference(BitmapDecoder::Create(alone).GetPixels(), image), 0);
}

// The chunks a reader finds: header, resolution, the data and the end, each with its checksum
// (libpng refuses a critical chunk whose checksum is wrong, which the round trips rely on).
TEST_F(PngEncoderTest, TheFileHoldsTheHeaderTheResolutionAndTheDataInOrder) {
  PixelBuffer image = Noisy(3, 2);
  auto encoded = Png({image.View(), BitmapPixelFormat::Bgra8, BitmapAlphaMode::Ignore, 144, 72});
  std::vector<std::string> types;
  std::size_t at = 8;
  while (at + 8 <= encoded.size()) {
    const std::uint32_t length = (std::uint32_t{encoded[at]} << 24) | (encoded[at + 1] << 16) | (encoded[at + 2] << 8) | encoded[at + 3];
    types.emplace_back(reinterpret_cast<const char*>(&encoded[at + 4]), 4);
    at += 12 + length;
  }
  EXPECT_EQ(at, encoded.size());
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "pHYs", "IDAT", "IEND"}));
  EXPECT_EQ(encoded[8 + 8 + 8], 8) << "bits a channel";
  EXPECT_EQ(encoded[8 + 8 + 9], 2) << "RGB without alpha";
  // Alpha is stored when some pixel needs it, and left out when every pixel is opaque.
  EXPECT_EQ(Png({image.View()})[8 + 8 + 9], 6);
  PixelBuffer opaque = Noisy(3, 2, true);
  EXPECT_EQ(Png({opaque.View()})[8 + 8 + 9], 2);
  EXPECT_EQ(Png({opaque.View(), BitmapPixelFormat::Rgba8, BitmapAlphaMode::Straight})[8 + 8 + 9], 2);
  BitmapDecoder decoder = BitmapDecoder::Create(encoded);
  EXPECT_NEAR(decoder.DpiX(), 144, 0.02);
  EXPECT_NEAR(decoder.DpiY(), 72, 0.02);
}
