/*
 * Checks the encoder by round trip: a test builds pixels in memory, encodes them and mostly
 * decodes the bytes again to compare size, format, resolution or single pixels. The refusal test
 * instead expects an ArgumentException for broken frames and options. Since JPEG is lossy, its
 * colours are not compared; file size, container and alpha stand in for them, while PNG results
 * must match exactly.
 */
#include "platform/imaging/BitmapEncoder.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>

#include "platform/runtime/Exceptions.h"
#include "tests/platform/imaging/ImageSamples.h"
#include "tests/support/TempDirectory.h"

using namespace Platform::Imaging;
using namespace Lumiva::Testing;
using Platform::Runtime::ArgumentException;

namespace {
// Colours wrap at 256 and are then scaled by alpha, so no channel exceeds alpha and the pixels are
// valid premultiplied BGRA. With alpha 128 and x = 100, blue is 300 % 256 = 44, then 44 * 128 /
// 255 = 22.
PixelBuffer Gradient(std::uint32_t width, std::uint32_t height, std::uint8_t alpha = 255) {
  return Generate(width, height, [=](std::uint32_t x, std::uint32_t y) {
    auto premultiplied = [=](std::uint32_t c) { return static_cast<std::uint8_t>(c % 256 * alpha / 255); };
    return Bgra{premultiplied(x * 3), premultiplied(y * 5), premultiplied((x + y) * 2), alpha};
  });
}
}  // namespace

TEST(BitmapEncoderTest, FramesThatCannotBeEncodedAreRefused) {
  PixelBuffer image = Gradient(8, 8);
  // One pixel more than the 65500 libjpeg accepts. The row is really allocated at full length, so
  // the width is the one thing wrong with that frame.
  std::vector<std::uint8_t> wideRow(65501 * 4);
  struct Case {
    const char* name;
    ImageFormat format;
    BitmapFrame frame;
    EncoderOptions options;
  };
  // Each case breaks a single rule and keeps the rest valid, so a refusal can be traced to its
  // cause. The short stride, for instance, is 31 bytes where 8 pixels of 4 bytes need 32.
  const Case cases[] = {
      {"no pixels", ImageFormat::Png, {ConstPixelView{}}, {}},
      {"no data", ImageFormat::Png, {ConstPixelView(nullptr, 8, 8, 32)}, {}},
      {"short stride", ImageFormat::Jpeg, {ConstPixelView(image.Data(), 8, 8, 31)}, {}},
      {"zero DPI", ImageFormat::Png, {image.View(), BitmapPixelFormat::Bgra8, BitmapAlphaMode::Straight, 0, 96}, {}},
      {"endless DPI", ImageFormat::Jpeg, {image.View(), BitmapPixelFormat::Bgra8, BitmapAlphaMode::Straight, 96, std::numeric_limits<double>::infinity()}, {}},
      {"JPEG wider than it can hold", ImageFormat::Jpeg, {ConstPixelView(wideRow.data(), 65501, 1, wideRow.size())}, {}},
      {"quality 0", ImageFormat::Jpeg, {image.View()}, {.JpegQuality = 0}},
      {"quality 101", ImageFormat::Jpeg, {image.View()}, {.JpegQuality = 101}},
      {"compression 10", ImageFormat::Png, {image.View()}, {.PngCompressionLevel = 10}},
  };
  for (const Case& c : cases) EXPECT_THROW(BitmapEncoder::Encode(c.format, c.frame, c.options), ArgumentException) << c.name;
}

TEST(BitmapEncoderTest, OptionsReachTheCodecsAndTheirDefaultsAreKept) {
  // A busy pattern with little repetition, so that quality and compression level have a visible
  // effect on the size; a flat image could come out nearly the same at different settings.
  PixelBuffer image = Generate(96, 64, [](std::uint32_t x, std::uint32_t y) {
    auto v = static_cast<std::uint8_t>((x * 37 + y * 91 + x * y) % 251);
    return Bgra{v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(v / 2), 255};
  });
  auto jpegSize = [&](EncoderOptions options) {
    return BitmapEncoder::Encode(ImageFormat::Jpeg, {image.View()}, options).size();
  };
  // The JPEG checks compare sizes, not bytes: default options must behave as quality 75 and lie
  // strictly between 20 and 95.
  EXPECT_EQ(jpegSize({}), jpegSize({.JpegQuality = 75}));
  EXPECT_LT(jpegSize({.JpegQuality = 20}), jpegSize({}));
  EXPECT_LT(jpegSize({}), jpegSize({.JpegQuality = 95}));

  auto png = [&](EncoderOptions options) { return BitmapEncoder::Encode(ImageFormat::Png, {image.View()}, options); };
  EXPECT_EQ(png({}), png({.PngFilter = PngFilter::Adaptive, .PngCompressionLevel = 4}));
  EXPECT_LT(png({.PngCompressionLevel = 9}).size(), png({.PngCompressionLevel = 0}).size());
  // A filter changes how rows are stored, not what they hold, so whichever is chosen the decoded
  // pixels must differ by 0.
  for (PngFilter filter : {PngFilter::None, PngFilter::Sub, PngFilter::Up, PngFilter::Average, PngFilter::Paeth}) {
    auto encoded = png({.PngFilter = filter});
    EXPECT_EQ(LargestDifference(BitmapDecoder::Create(encoded).GetPixels(), image), 0) << static_cast<int>(filter);
  }
}

TEST(BitmapEncoderTest, RowsAreReadThroughTheViewsStride) {
  // A 5 × 3 image inside wider rows, as a surface or a cropped region hands it over.
  std::vector<std::uint8_t> padded(40 * 3, 0xEE);
  for (std::uint32_t y = 0; y < 3; ++y)
    for (std::uint32_t x = 0; x < 5; ++x) {
      // Rows start 40 bytes apart but hold only 5 * 4 = 20 bytes of pixels. An encoder that
      // assumed packed rows would take row 1 from byte 20 and pick up the 0xEE filler.
      std::uint8_t* p = padded.data() + y * 40 + x * 4;
      p[0] = static_cast<std::uint8_t>(x * 50);
      p[1] = static_cast<std::uint8_t>(y * 100);
      p[2] = 7;
      p[3] = 255;
    }
  auto png = BitmapEncoder::Encode(ImageFormat::Png, {ConstPixelView(padded.data(), 5, 3, 40)});
  PixelBuffer decoded = BitmapDecoder::Create(png).GetPixels();
  // The last pixel of the last row, read from byte 2 * 40 + 4 * 4 = 96: blue 4 * 50 = 200, green 2
  // * 100 = 200.
  EXPECT_EQ(PixelAt(decoded, 4, 2), (Bgra{200, 200, 7, 255}));
  EXPECT_EQ(PixelAt(decoded, 0, 1), (Bgra{0, 100, 7, 255}));
}

TEST(BitmapEncoderTest, EncodingToAFileReplacesAllOfIt) {
  TempDirectory temp;
  const auto path = temp.Path() / "Picture.JPG";
  // Raw, the new picture is only 64 * 48 * 4 = 12,288 bytes, so its JPEG ends far before byte
  // 200,000. Any old tail left behind would make the comparison with the in-memory encoding fail.
  WriteFile(path, std::vector<std::uint8_t>(200'000, 0xAB));  // a long old picture
  PixelBuffer image = Gradient(64, 48);
  BitmapEncoder::EncodeToFile(path, ImageFormatForFileName(path), {image.View()});
  auto written = ReadFile(path);
  EXPECT_EQ(written, BitmapEncoder::Encode(ImageFormat::Jpeg, {image.View()}));
  EXPECT_EQ(BitmapDecoder::Create(written).Format(), ImageFormat::Jpeg);

  std::ostringstream stream;
  BitmapEncoder::Encode(stream, ImageFormat::Png, {image.View()});
  // Byte 0 of a PNG signature is 0x89; the letters follow it.
  EXPECT_EQ(stream.str().substr(1, 3), "PNG");
}

TEST(BitmapEncoderTest, TranscodingScalesOnceAndKeepsContainerResolutionAndAlpha) {
  PixelBuffer translucent = Gradient(120, 90, 128);
  // The frame is declared premultiplied because Gradient has already multiplied the colours by
  // alpha 128.
  auto png = BitmapEncoder::Encode(ImageFormat::Png, {translucent.View(), BitmapPixelFormat::Bgra8,
                                                      BitmapAlphaMode::Premultiplied, 144, 144});
  BitmapDecoder source = BitmapDecoder::Create(png);

  BitmapDecoder smaller = BitmapDecoder::Create(BitmapEncoder::Transcode(source, {60, 45}));
  EXPECT_EQ(smaller.Format(), ImageFormat::Png);
  EXPECT_EQ(smaller.PixelWidth(), 60u);
  EXPECT_EQ(smaller.PixelHeight(), 45u);
  // PNG stores whole pixels per metre: 144 DPI becomes 5669, which reads back as about 143.99,
  // hence the tolerance.
  EXPECT_NEAR(smaller.DpiX(), 144, 0.02);
  EXPECT_EQ(PixelAt(smaller.GetPixels(), 30, 20)[3], 128);

  // An empty transform keeps the size, and the named format overrides the source's PNG. JPEG has
  // no alpha channel, so the pixel below must come back opaque.
  BitmapDecoder asJpeg = BitmapDecoder::Create(BitmapEncoder::Transcode(source, {}, ImageFormat::Jpeg));
  EXPECT_EQ(asJpeg.Format(), ImageFormat::Jpeg);
  EXPECT_EQ(asJpeg.PixelWidth(), 120u);
  EXPECT_EQ(PixelAt(asJpeg.GetPixels(), 30, 20)[3], 255);

  // No format is named, so the JPEG container of the source is kept. 241 × 181 is one more than
  // twice 120 × 90, which shows that the target need not be a whole multiple.
  BitmapDecoder larger = BitmapDecoder::Create(BitmapEncoder::Transcode(asJpeg, {241, 181}));
  EXPECT_EQ(larger.Format(), ImageFormat::Jpeg);
  EXPECT_EQ(larger.PixelWidth(), 241u);
  EXPECT_EQ(larger.PixelHeight(), 181u);
}
