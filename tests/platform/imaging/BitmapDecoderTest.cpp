/*
 * Exercises image decoding from header to pixels: alpha handling, channel order, resolution, PNG
 * layouts, colour profiles, Exif orientation, damaged input, size limits and scaled decoding. Most
 * tests build a picture in memory, turn it into a file with BitmapEncoder or with the direct PNG
 * and JPEG writers, decode it and compare pixels. The direct writers supply layouts, profiles and
 * progressive coding, while small helpers patch or cut finished files to make bad ones. Expected
 * pixels are in BGRA order, premultiplied unless a test asks for another alpha mode. PNG
 * comparisons are exact, and JPEG ones usually allow a few levels.
 */
#include "platform/imaging/BitmapDecoder.h"

#include <gtest/gtest.h>
#include <png.h>
#include <lcms2.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>

#include "platform/imaging/BitmapEncoder.h"
#include "platform/imaging/ImageLimits.h"
#include "platform/imaging/Resampler.h"
#include "platform/runtime/Exceptions.h"
#include "tests/platform/imaging/ImageSamples.h"
#include "tests/support/ExifSegment.h"
#include "tests/support/TempDirectory.h"

using namespace Platform::Imaging;
using namespace Lumiva::Testing;
using Platform::Runtime::FormatException;

namespace {
// Smooth colour with a little texture, like a photo: compresses realistically, scales smoothly.
PixelBuffer PhotoLike(std::uint32_t width, std::uint32_t height) {
  // The sine swings 120 either side of 127.5, so results stay between 7 and 247 and the cast to a
  // byte cannot wrap.
  return Generate(width, height, [&](std::uint32_t x, std::uint32_t y) {
    auto wave = [](double t) { return static_cast<std::uint8_t>(127.5 + 120 * std::sin(t)); };
    return Bgra{wave(x * 0.013 + 1), wave(y * 0.017 + 2), wave((x + y) * 0.011), 255};
  });
}

std::vector<std::uint8_t> Encode(ImageFormat format, const PixelBuffer& image) {
  return BitmapEncoder::Encode(format, BitmapFrame{image.View()});
}

// The bytes of a file with a header that claims another size; PNG headers get a fresh CRC so
// that only the size is wrong.
std::vector<std::uint8_t> WithClaimedSize(std::vector<std::uint8_t> file, std::uint32_t width, std::uint32_t height) {
  // In a PNG the 8-byte signature and the 4-byte chunk length come first, so the IHDR type starts
  // at 12, width at 16, height at 20 and the CRC at 29. Values are big-endian: a width of 100000
  // becomes 00 01 86 A0.
  if (DetectImageFormat(file) == ImageFormat::Png) {
    for (int i = 0; i < 4; ++i) {
      file[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
      file[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    // The CRC covers the 4 type bytes and the 13 data bytes, but not the length. It must be
    // computed after the new size is in place.
    std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, file.data() + 12, 17));
    for (int i = 0; i < 4; ++i) file[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return file;
  }
  // The search starts after the two-byte start-of-image marker and takes the first FF C0 it meets,
  // so only baseline files work here. The fields hold 16 bits each, which limits a claimed JPEG
  // side to 65535.
  for (std::size_t i = 2; i + 9 < file.size(); ++i)
    if (file[i] == 0xFF && file[i + 1] == 0xC0) {  // baseline start of frame: length, precision, height, width
      file[i + 5] = static_cast<std::uint8_t>(height >> 8);
      file[i + 6] = static_cast<std::uint8_t>(height);
      file[i + 7] = static_cast<std::uint8_t>(width >> 8);
      file[i + 8] = static_cast<std::uint8_t>(width);
      return file;
    }
  throw std::logic_error("no start of frame");
}

// Runs both the header and the pixel stage, and turns a FormatException from either into its
// message. Any other exception type passes through and fails the calling test.
std::string FailureOf(std::span<const std::uint8_t> data) {
  try {
    BitmapDecoder::Create(data).GetPixels();
  } catch (const FormatException& error) {
    return error.what();
  }
  return "decoded";
}
}  // namespace

TEST(BitmapDecoderTest, PremultipliedPixelsSurvivePngExactly) {
  // Every colour value with every alpha it can have when premultiplied, in both channel orders.
  std::vector<Bgra> all;
  // For each alpha a, c runs from 0 to a, which gives 32896 pixels in all. The modulo by a + 1 and
  // the difference a - c keep the other two channels at or below alpha too, as premultiplied
  // colour requires.
  for (int a = 0; a < 256; ++a)
    for (int c = 0; c <= a; ++c)
      all.push_back({static_cast<std::uint8_t>(c), static_cast<std::uint8_t>((c * 7) % (a + 1)),
                     static_cast<std::uint8_t>(a - c), static_cast<std::uint8_t>(a)});
  // 32896 pixels fill 128 and a half rows of 256, so the image gets 129 rows and the last 128
  // pixels are transparent filler.
  PixelBuffer bgra = Generate(256, static_cast<std::uint32_t>(all.size() / 256 + 1), [&](std::uint32_t x, std::uint32_t y) {
    std::size_t i = y * 256 + x;
    return i < all.size() ? all[i] : Bgra{0, 0, 0, 0};
  });
  PixelBuffer rgba = Generate(bgra.Width(), bgra.Height(), [&](std::uint32_t x, std::uint32_t y) {
    Bgra p = PixelAt(bgra, x, y);
    return Bgra{p[2], p[1], p[0], p[3]};
  });
  // PNG stores straight alpha, so each colour is divided by alpha on the way in and multiplied on
  // the way out. With rounding to nearest the trip is exact: 50 at alpha 128 is stored as 100, and
  // 100 * 128 / 255 = 50.2 gives 50 again. Both inputs are compared with the BGRA image, since the
  // decoder's output order does not depend on the order that was encoded.
  for (auto [pixels, format] : {std::pair{&bgra, BitmapPixelFormat::Bgra8}, std::pair{&rgba, BitmapPixelFormat::Rgba8}}) {
    auto png = BitmapEncoder::Encode(ImageFormat::Png, {pixels->View(), format, BitmapAlphaMode::Premultiplied});
    PixelBuffer decoded = BitmapDecoder::Create(png).GetPixels();
    EXPECT_EQ(LargestDifference(decoded, bgra), 0);
  }
}

TEST(BitmapDecoderTest, StraightAlphaIsPremultipliedAndIgnoredAlphaIsOpaque) {
  // Alpha takes every value from 0 to 255 across the columns, while the blue channel steps through
  // 255, 195, 135 and 75 down the rows.
  PixelBuffer straight = Generate(256, 4, [](std::uint32_t x, std::uint32_t y) {
    auto a = static_cast<std::uint8_t>(x), c = static_cast<std::uint8_t>(255 - 60 * y);
    return Bgra{c, static_cast<std::uint8_t>(c / 2), 255, a};
  });
  PixelBuffer expected = Generate(256, 4, [&](std::uint32_t x, std::uint32_t y) {
    Bgra p = PixelAt(straight, x, y);
    // The reference rounds to nearest: 195 at alpha 128 is 97.9 and becomes 98. A decoder that
    // truncated would be off by one here.
    auto mul = [&](int c) { return static_cast<std::uint8_t>(std::lround(c * p[3] / 255.0)); };
    return Bgra{mul(p[0]), mul(p[1]), mul(p[2]), p[3]};
  });
  auto png = BitmapEncoder::Encode(ImageFormat::Png, {straight.View(), BitmapPixelFormat::Bgra8, BitmapAlphaMode::Straight});
  EXPECT_EQ(LargestDifference(BitmapDecoder::Create(png).GetPixels(), expected), 0);

  auto opaque = BitmapEncoder::Encode(ImageFormat::Png, {straight.View(), BitmapPixelFormat::Bgra8, BitmapAlphaMode::Ignore});
  EXPECT_EQ(opaque[25], PNG_COLOR_TYPE_RGB);  // the header's colour type: no alpha channel stored
  PixelBuffer decoded = BitmapDecoder::Create(opaque).GetPixels();
  EXPECT_EQ(PixelAt(decoded, 0, 0), (Bgra{255, 127, 255, 255}));  // alpha 0 in, colour kept as it was
}

TEST(BitmapDecoderTest, RedStaysRedInBothChannelOrdersAndContainers) {
  const Bgra colours[] = {{0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}};  // red, green, blue as BGRA
  for (ImageFormat container : {ImageFormat::Png, ImageFormat::Jpeg})
    for (BitmapPixelFormat order : {BitmapPixelFormat::Bgra8, BitmapPixelFormat::Rgba8})
      for (const Bgra& colour : colours) {
        // The same colour laid out in the byte order under test. Red is 0, 0, 255 in BGRA and 255,
        // 0, 0 in RGBA, so a missed swap shows up as blue.
        Bgra stored = order == BitmapPixelFormat::Bgra8 ? colour : Bgra{colour[2], colour[1], colour[0], 255};
        PixelBuffer image = Solid(32, 24, stored);
        // The colours are opaque, so all three alpha modes must give the same pixels.
        for (BitmapAlphaMode alpha : {BitmapAlphaMode::Premultiplied, BitmapAlphaMode::Straight, BitmapAlphaMode::Ignore}) {
          auto encoded = BitmapEncoder::Encode(container, {image.View(), order, alpha});
          PixelBuffer decoded = BitmapDecoder::Create(encoded).GetPixels();
          // JPEG stores a flat colour within a few levels; PNG exactly.
          int tolerance = container == ImageFormat::Jpeg ? 4 : 0;
          EXPECT_LE(LargestDifference(decoded, Solid(32, 24, colour)), tolerance)
              << ToString(container) << " " << static_cast<int>(order) << " colour " << int(colour[0]) << ","
              << int(colour[1]) << "," << int(colour[2]);
        }
      }
}

TEST(BitmapDecoderTest, ResolutionTravelsWithTheFile) {
  PixelBuffer image = Solid(4, 4, {1, 2, 3, 255});
  for (ImageFormat format : {ImageFormat::Png, ImageFormat::Jpeg}) {
    // The two axes get different values so that swapping them would fail. PNG keeps whole pixels
    // per metre, which makes 72 DPI 2835 per metre and reads back as 72.009, hence the small
    // tolerance.
    auto encoded = BitmapEncoder::Encode(format, {image.View(), BitmapPixelFormat::Bgra8, BitmapAlphaMode::Ignore, 300, 72});
    BitmapDecoder decoder = BitmapDecoder::Create(encoded);
    EXPECT_NEAR(decoder.DpiX(), 300, 0.02) << ToString(format);
    EXPECT_NEAR(decoder.DpiY(), 72, 0.02) << ToString(format);
    EXPECT_EQ(decoder.Format(), format);
  }
  // Files that give no resolution read as 96 DPI.
  std::vector<std::uint8_t> grey(16, 128);
  BitmapDecoder jpeg = BitmapDecoder::Create(WriteJpegDirectly(4, 4, 1, grey));
  BitmapDecoder png = BitmapDecoder::Create(WritePngDirectly({4, 1, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, {{1, 2, 3, 4}}}));
  EXPECT_EQ(jpeg.DpiX(), 96.0);
  EXPECT_EQ(png.DpiY(), 96.0);
}

TEST(BitmapDecoderTest, EveryPngPixelLayoutDecodesToPremultipliedBgra) {
  struct Case {
    const char* name;
    PngLayout layout;
    std::vector<Bgra> expected;  // the first row
  };
  std::vector<std::vector<std::uint8_t>> interlacedRows;
  std::vector<Bgra> interlacedFirstRow;
  // Red encodes the column, green the row and blue a mix of both, so a pixel that an interlace
  // pass puts in the wrong place has the wrong colour. A side of 9 reaches one pixel beyond the 8
  // x 8 interlace pattern.
  for (std::uint8_t y = 0; y < 9; ++y) {
    std::vector<std::uint8_t> row;
    for (std::uint8_t x = 0; x < 9; ++x) {
      std::uint8_t r = static_cast<std::uint8_t>(x * 28), g = static_cast<std::uint8_t>(y * 28), b = static_cast<std::uint8_t>(x ^ y);
      row.insert(row.end(), {r, g, b});
      if (y == 0) interlacedFirstRow.push_back({b, g, r, 255});
    }
    interlacedRows.push_back(row);
  }
  // The 1-bit row uses only the top three bits of its byte, 1, 0 and 1; the rest is padding. Grey
  // 200 at alpha 128 premultiplies to 100. Palette entry 0 is red with alpha 128, hence 128 in the
  // red channel, and the 16-bit sample 0x8080 becomes 128.
  const Case cases[] = {
      {"grey", {2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, {{0, 200}}}, {{0, 0, 0, 255}, {200, 200, 200, 255}}},
      {"grey, 1 bit", {3, 1, PNG_COLOR_TYPE_GRAY, 1, false, {}, {}, {{0b10100000}}},
       {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}}},
      {"grey and alpha", {1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {}, {}, {{200, 128}}}, {{100, 100, 100, 128}}},
      {"palette with transparency",
       {2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {{255, 0, 0}, {0, 0, 255}}, {128, 255}, {{0, 1}}},
       {{0, 0, 128, 128}, {255, 0, 0, 255}}},
      {"16-bit RGBA", {1, 1, PNG_COLOR_TYPE_RGBA, 16, false, {}, {}, {{0xFF, 0xFF, 0x80, 0x80, 0, 0, 0xFF, 0xFF}}},
       {{0, 128, 255, 255}}},
      {"interlaced RGB", {9, 9, PNG_COLOR_TYPE_RGB, 8, true, {}, {}, interlacedRows}, interlacedFirstRow},
  };
  for (const Case& c : cases) {
    PixelBuffer decoded = BitmapDecoder::Create(WritePngDirectly(c.layout)).GetPixels();
    // An assertion, because the pixel reads below rely on the decoded row being wide enough.
    ASSERT_EQ(decoded.Width(), c.layout.Width) << c.name;
    for (std::uint32_t x = 0; x < c.expected.size(); ++x) EXPECT_EQ(PixelAt(decoded, x, 0), c.expected[x]) << c.name << " x " << x;
  }
  // Every row of the interlaced image, not just the first pass's.
  PixelBuffer interlaced = BitmapDecoder::Create(WritePngDirectly(cases[5].layout)).GetPixels();
  // Index 5 is the interlaced case, so the table's order matters. The expected pixel follows from
  // its position: blue 7 ^ 8 = 15, green 8 * 28 = 224, red 7 * 28 = 196.
  EXPECT_EQ(PixelAt(interlaced, 7, 8), (Bgra{7 ^ 8, 8 * 28, 7 * 28, 255}));
}

// Colour tables and other data stored as pixels need the stored colours whatever the alpha.
TEST(BitmapDecoderTest, AlphaCanBeKeptApartOrIgnored) {
  // The same three pixels with and without interlacing. The first has colour under an alpha of 0,
  // which is what tells the modes apart: premultiplying erases it, the other two modes must keep
  // it.
  const PngLayout layouts[] = {
      {3, 1, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {{200, 100, 50, 0, 200, 100, 50, 128, 10, 20, 30, 255}}},
      {3, 1, PNG_COLOR_TYPE_RGBA, 8, true, {}, {}, {{200, 100, 50, 0, 200, 100, 50, 128, 10, 20, 30, 255}}},
  };
  for (const PngLayout& layout : layouts) {
    const BitmapDecoder decoder = BitmapDecoder::Create(WritePngDirectly(layout));
    const PixelBuffer straight = decoder.GetPixels(BitmapAlphaMode::Straight);
    const PixelBuffer ignored = decoder.GetPixels(BitmapAlphaMode::Ignore);
    const PixelBuffer premultiplied = decoder.GetPixels(BitmapAlphaMode::Premultiplied);
    EXPECT_EQ(PixelAt(straight, 0, 0), (Bgra{50, 100, 200, 0}));
    EXPECT_EQ(PixelAt(straight, 1, 0), (Bgra{50, 100, 200, 128}));
    EXPECT_EQ(PixelAt(ignored, 0, 0), (Bgra{50, 100, 200, 255}));
    EXPECT_EQ(PixelAt(ignored, 1, 0), (Bgra{50, 100, 200, 255}));
    EXPECT_EQ(PixelAt(ignored, 2, 0), (Bgra{30, 20, 10, 255}));
    EXPECT_EQ(PixelAt(premultiplied, 0, 0), (Bgra{0, 0, 0, 0}));
    // Calling GetPixels without a mode must mean premultiplied.
    EXPECT_EQ(LargestDifference(premultiplied, decoder.GetPixels()), 0);
  }
}

TEST(BitmapDecoderTest, GreyAndCmykJpegsDecodeToOpaqueColour) {
  std::vector<std::uint8_t> grey(16 * 16, 100);
  PixelBuffer greyPixels = BitmapDecoder::Create(WriteJpegDirectly(16, 16, 1, grey)).GetPixels();
  EXPECT_LE(LargestDifference(greyPixels, Solid(16, 16, {100, 100, 100, 255})), 1);

  // Adobe-style inverted inks: 255 is no ink. No cyan, full magenta and yellow, no black: red.
  std::vector<std::uint8_t> cmyk;
  // Samples are in the order cyan, magenta, yellow, black.
  for (int i = 0; i < 16 * 16; ++i) cmyk.insert(cmyk.end(), {255, 0, 0, 255});
  PixelBuffer red = BitmapDecoder::Create(WriteJpegDirectly(16, 16, 4, cmyk)).GetPixels();
  EXPECT_LE(LargestDifference(red, Solid(16, 16, {0, 0, 255, 255})), 2);
}

namespace {

// Owns one Little CMS profile and closes it on destruction. Objects are built in place and
// returned without a copy, because two objects holding one handle would close it twice.
struct Profile {
  cmsHPROFILE handle;
  ~Profile() { cmsCloseProfile(handle); }
  std::vector<std::uint8_t> Bytes() const {
    cmsUInt32Number size = 0;
    // The first call, with no buffer, only reports the size needed; the second fills the buffer.
    cmsSaveProfileToMem(handle, nullptr, &size);
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(handle, bytes.data(), &size);
    return bytes;
  }
};

// A press that prints nothing like the naive formula: cyan that lets a fifth of the red through,
// black that keeps some blue. Given inks from 0 to 1, the sRGB it shows (the paper is white, as
// the relative tables of every print profile have it).
std::array<double, 3> Press(double c, double m, double y, double k) {
  // Full cyan alone gives red 0.2, green 1 and blue 1. Full black alone gives red 0, green 0.1 and
  // blue 0.35. No ink at all gives 1, 1, 1.
  return {(1 - 0.8 * c) * (1 - k), (1 - m) * (1 - 0.9 * k), (1 - y) * (1 - 0.7 * k) + 0.05 * k};
}

// The press as a CMYK output profile: a table from inks to Lab.
Profile PressProfile() {
  Profile srgb{cmsCreate_sRGBProfile()};
  Profile lab{cmsCreateLab4Profile(nullptr)};
  // Converts the formula's sRGB values, as doubles from 0 to 1, to Lab. It has to outlive the
  // sampling below, which calls it for every grid node.
  cmsHTRANSFORM toLab = cmsCreateTransform(srgb.handle, TYPE_RGB_DBL, lab.handle, TYPE_Lab_DBL, INTENT_PERCEPTUAL, 0);
  cmsHPROFILE press = cmsCreateProfilePlaceholder(nullptr);
  cmsSetProfileVersion(press, 4.3);
  cmsSetDeviceClass(press, cmsSigOutputClass);
  cmsSetColorSpace(press, cmsSigCmykData);
  cmsSetPCS(press, cmsSigLabData);
  cmsWriteTag(press, cmsSigMediaWhitePointTag, cmsD50_XYZ());
  cmsPipeline* table = cmsPipelineAlloc(nullptr, 4, 3);
  // 13 points along each of 4 inks make 28561 nodes with 3 outputs each. Colours between nodes are
  // interpolated, one reason the pixel check later allows a few levels of error.
  cmsStage* grid = cmsStageAllocCLut16bit(nullptr, 13, 4, 3, nullptr);
  // The library calls the lambda once per node with 16-bit ink amounts. A C callback cannot
  // capture, so the transform travels through the cargo pointer.
  cmsStageSampleCLut16bit(
      grid,
      [](const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) -> cmsInt32Number {
        const auto rgb = Press(in[0] / 65535.0, in[1] / 65535.0, in[2] / 65535.0, in[3] / 65535.0);
        cmsCIELab lab;
        cmsDoTransform(static_cast<cmsHTRANSFORM>(cargo), rgb.data(), &lab, 1);
        // The table holds 16-bit encoded Lab, not floating-point values.
        cmsFloat2LabEncoded(out, &lab);
        return TRUE;
      },
      toLab, 0);
  // The tag's form wants curves on both sides of the table.
  cmsPipelineInsertStage(table, cmsAT_BEGIN, cmsStageAllocToneCurves(nullptr, 4, nullptr));
  // Null curves are identities, so the stages around the grid leave its values alone. The pipeline
  // owns each stage once it is inserted, and freeing the pipeline frees them too.
  cmsPipelineInsertStage(table, cmsAT_END, grid);
  cmsPipelineInsertStage(table, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
  // AToB0 is the direction from device to Lab, the one needed to show a CMYK picture. The profile
  // keeps its own copy of the table, so the original can be freed straight away.
  cmsWriteTag(press, cmsSigAToB0Tag, table);
  cmsPipelineFree(table);
  cmsDeleteTransform(toLab);
  // Closing the profile passes to the caller here, while srgb and lab are closed on leaving.
  return Profile{press};
}

}  // namespace

TEST(BitmapDecoderTest, ACmykJpegWithAProfileShowsThePressColours) {
  // Ink amounts 0…255 per quadrant, stored inverted as Adobe's files are.
  const std::array<std::array<std::uint8_t, 4>, 4> inks = {{{255, 0, 0, 0}, {0, 200, 220, 0}, {40, 90, 10, 120}, {0, 0, 0, 0}}};
  std::vector<std::uint8_t> samples;
  for (std::uint32_t y = 0; y < 32; ++y)
    for (std::uint32_t x = 0; x < 32; ++x)
      for (std::uint8_t ink : inks[(y >= 16 ? 2 : 0) + (x >= 16 ? 1 : 0)]) samples.push_back(255 - ink);
  const auto icc = PressProfile().Bytes();
  // The two files have identical samples and differ only in the embedded profile, so any
  // difference between the decoded pictures comes from the profile.
  const PixelBuffer shown = BitmapDecoder::Create(WriteJpegDirectly(32, 32, 4, samples, JpegCoding::Baseline, icc)).GetPixels();
  const PixelBuffer naive = BitmapDecoder::Create(WriteJpegDirectly(32, 32, 4, samples)).GetPixels();
  int largestNaiveError = 0;
  for (std::size_t q = 0; q < inks.size(); ++q) {
    SCOPED_TRACE(q);
    const auto rgb = Press(inks[q][0] / 255.0, inks[q][1] / 255.0, inks[q][2] / 255.0, inks[q][3] / 255.0);
    // The centre of each 16 x 16 quadrant, away from the edges where JPEG lets neighbouring
    // colours bleed. Quadrant 2, for example, is read at x 8, y 24.
    const std::uint32_t x = q % 2 ? 24 : 8, y = q >= 2 ? 24 : 8;
    const Bgra pixel = PixelAt(shown, x, y), plain = PixelAt(naive, x, y);
    EXPECT_EQ(pixel[3], 255);
    for (int channel = 0; channel < 3; ++channel) {
      // Press returns red, green, blue and the pixel is blue first, hence the reversed index. In
      // quadrant 0, full cyan, red should be 255 * 0.2 = 51.
      const int expected = static_cast<int>(std::lround(255 * rgb[2 - channel]));
      EXPECT_NEAR(pixel[channel], expected, 3) << "channel " << channel;
      largestNaiveError = std::max(largestNaiveError, std::abs(plain[channel] - expected));
    }
  }
  // A guard on the test itself: if the press matched the plain conversion, the checks above would
  // pass even with the profile ignored. A plain (1 - c)(1 - k) gives red 0 in quadrant 0, where
  // the press shows 51.
  EXPECT_GT(largestNaiveError, 20) << "the press differs from the naive formula";
}

TEST(BitmapDecoderTest, RgbAndGreyJpegsWithAnotherProfileAreReadThroughIt) {
  // Linear light: a stored 128 is sRGB 188.
  cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
  cmsToneCurve* curves[3] = {linear, linear, linear};
  // These are the sRGB primaries, and the white point is close to sRGB's as well, so the RGB
  // profile differs from sRGB in practice only by its tone curve.
  cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};
  cmsCIExyY d65;
  cmsWhitePointFromTemp(&d65, 6504);
  const Profile rgb{cmsCreateRGBProfile(&d65, &primaries, curves)};
  const Profile grey{cmsCreateGrayProfile(cmsD50_xyY(), linear)};
  // Both profiles hold their own copies by now. One curve fills all three RGB slots and the grey
  // profile, so it is freed once.
  cmsFreeToneCurve(linear);
  struct Case {
    const char* name;
    int components;
    std::vector<std::uint8_t> icc;
    int expected;
  };
  // 128 / 255 is about 0.502 in linear light, which the sRGB curve turns into 0.737, or 188. In
  // the other cases the samples must come through unchanged, including where the profile is
  // unreadable or describes a different number of channels than the picture.
  const Case cases[] = {
      {"linear RGB", 3, rgb.Bytes(), 188},
      {"linear grey", 1, grey.Bytes(), 188},
      {"RGB without a profile", 3, {}, 128},
      {"sRGB", 3, Profile{cmsCreate_sRGBProfile()}.Bytes(), 128},
      {"a profile that does not read", 3, std::vector<std::uint8_t>(200, 7), 128},
      {"a CMYK profile on an RGB picture", 3, PressProfile().Bytes(), 128},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> samples(16 * 16 * static_cast<std::size_t>(c.components), 128);
    const PixelBuffer shown =
        BitmapDecoder::Create(WriteJpegDirectly(16, 16, c.components, samples, JpegCoding::Baseline, c.icc)).GetPixels();
    const Bgra pixel = PixelAt(shown, 8, 8);
    for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(pixel[channel], c.expected, 2) << channel;
    EXPECT_EQ(pixel[3], 255);
  }
}

TEST(BitmapDecoderTest, TheSizeIsKnownBeforeThePixelsAreDecoded) {
  // A file cut off in its pixel data still has a whole header.
  auto png = Encode(ImageFormat::Png, PhotoLike(640, 480));
  auto jpeg = Encode(ImageFormat::Jpeg, PhotoLike(640, 480));
  for (auto* file : {&png, &jpeg}) {
    // The span points into the original vector, which outlives the decoder.
    std::span<const std::uint8_t> half(file->data(), file->size() / 2);
    BitmapDecoder decoder = BitmapDecoder::Create(half);
    EXPECT_EQ(decoder.PixelWidth(), 640u);
    EXPECT_EQ(decoder.PixelHeight(), 480u);
    // Missing pixel data must raise an error rather than yield a partly filled picture.
    EXPECT_THROW(decoder.GetPixels(), FormatException);
  }
}

namespace {

// Four quadrants, one colour each, large enough that JPEG keeps their corners apart.
enum Corner { TopLeft, TopRight, BottomLeft, BottomRight };

// Red and green above, blue and white below, each 16 x 8. The picture is wider than high, so a
// quarter turn also shows in its size.
PixelBuffer Quadrants() {
  return Generate(32, 16, [](std::uint32_t x, std::uint32_t y) {
    const Bgra colours[4] = {{0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}, {255, 255, 255, 255}};
    return colours[(y >= 8 ? 2 : 0) + (x >= 16 ? 1 : 0)];
  });
}

Bgra CornerOf(const PixelBuffer& image, Corner corner) {
  const std::uint32_t right = image.Width() - 1, bottom = image.Height() - 1;
  switch (corner) {
    case TopLeft: return PixelAt(image, 0, 0);
    case TopRight: return PixelAt(image, right, 0);
    case BottomLeft: return PixelAt(image, 0, bottom);
    case BottomRight: break;
  }
  return PixelAt(image, right, bottom);
}

}  // namespace

TEST(BitmapDecoderTest, EachExifOrientationTurnsAndMirrorsThePicture) {
  struct Case {
    std::uint16_t orientation;
    Corner shown[4];  // the stored corner that shows at the top left, top right, bottom left, bottom right
  };
  // Orientation 6 shows the stored bottom left at the top left, which is a quarter turn clockwise:
  // the blue corner moves to the top. Orientations 2, 4, 5 and 7 are mirrored.
  const Case cases[] = {
      {1, {TopLeft, TopRight, BottomLeft, BottomRight}},    {2, {TopRight, TopLeft, BottomRight, BottomLeft}},
      {3, {BottomRight, BottomLeft, TopRight, TopLeft}},    {4, {BottomLeft, BottomRight, TopLeft, TopRight}},
      {5, {TopLeft, BottomLeft, TopRight, BottomRight}},    {6, {BottomLeft, TopLeft, BottomRight, TopRight}},
      {7, {BottomRight, TopRight, BottomLeft, TopLeft}},    {8, {TopRight, BottomRight, TopLeft, BottomLeft}},
  };
  const auto plain = Encode(ImageFormat::Jpeg, Quadrants());
  // Expected corners come from decoding the same JPEG without Exif data, so compression loss is
  // the same on both sides and the full-size check can demand equality.
  const PixelBuffer stored = BitmapDecoder::Create(plain).GetPixels();
  for (const auto& c : cases) {
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(std::to_string(c.orientation) + (bigEndian ? " big-endian" : " little-endian"));
      BitmapDecoder decoder = BitmapDecoder::Create(WithExif(plain, ExifOrientationTiff(c.orientation, bigEndian)));
      // Orientations 5 to 8 swap the axes, and the decoder must report the swapped size before any
      // pixels are decoded.
      const bool turned = c.orientation >= 5;
      ASSERT_EQ(decoder.PixelWidth(), turned ? 16u : 32u);
      ASSERT_EQ(decoder.PixelHeight(), turned ? 32u : 16u);
      const PixelBuffer shown = decoder.GetPixels();
      ASSERT_EQ(shown.Width(), decoder.PixelWidth());
      for (Corner corner : {TopLeft, TopRight, BottomLeft, BottomRight})
        EXPECT_EQ(CornerOf(shown, corner), CornerOf(stored, c.shown[corner])) << "corner " << corner;
      // The thumbnail path: a reduced decode at the shown size's half, turned the same way.
      const PixelBuffer half = decoder.GetPixels({decoder.PixelWidth() / 2, decoder.PixelHeight() / 2});
      ASSERT_EQ(half.Width(), decoder.PixelWidth() / 2);
      for (Corner corner : {TopLeft, TopRight, BottomLeft, BottomRight}) {
        const Bgra expected = CornerOf(stored, c.shown[corner]), actual = CornerOf(half, corner);
        // Scaling changes the values slightly. Any two quadrant colours differ by 255 in at least
        // one channel, so a tolerance of 40 still tells them apart.
        for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(actual[channel], expected[channel], 40) << corner;
      }
    }
  }
}

TEST(BitmapDecoderTest, AMissingOrDamagedOrientationReadsAsStored) {
  // Both helpers take the block by value, so good stays intact for the next case.
  auto cut = [](std::vector<std::uint8_t> tiff, std::size_t size) {
    tiff.resize(size);
    return tiff;
  };
  auto patched = [](std::vector<std::uint8_t> tiff, std::size_t at, std::uint8_t value) {
    tiff[at] = value;
    return tiff;
  };
  // Orientation 6 would turn the picture to 16 pixels wide if it were honoured, so the width of 32
  // checked below shows that the damaged tag was ignored.
  const auto good = ExifOrientationTiff(6);
  // The valid values are 1 to 8. A TIFF header takes 8 bytes, the directory count 2 and each entry
  // 12, and the patches address the second entry: type at 24, count at 26, value from 30. A cut to
  // 30 bytes therefore removes just the value, and a cut to 9 leaves half of the count. These
  // positions must follow any change in the block's layout.
  const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
      {"value 0", ExifOrientationTiff(0)},
      {"value 9", ExifOrientationTiff(9)},
      {"cut inside the orientation entry", cut(good, 30)},
      {"cut inside the directory count", cut(good, 9)},
      {"no byte order", patched(good, 0, 'X')},
      {"a directory offset past the end", patched(good, 7, 0x40)},
      {"the orientation as a long", patched(good, 24, 4)},
      {"a count of two", patched(good, 26, 2)},
      {"an empty segment", {}},
  };
  const auto plain = Encode(ImageFormat::Jpeg, Quadrants());
  const PixelBuffer stored = BitmapDecoder::Create(plain).GetPixels();
  for (const auto& [name, tiff] : cases) {
    SCOPED_TRACE(name);
    BitmapDecoder decoder = BitmapDecoder::Create(WithExif(plain, tiff));
    EXPECT_EQ(decoder.PixelWidth(), 32u);
    EXPECT_EQ(LargestDifference(decoder.GetPixels(), stored), 0);
  }
}

TEST(BitmapDecoderTest, EveryTruncationIsAFormatError) {
  PixelBuffer image = PhotoLike(24, 16);
  std::vector<std::uint8_t> rgb;
  for (std::uint32_t y = 0; y < 16; ++y)
    for (std::uint32_t x = 0; x < 24; ++x) {
      Bgra p = PixelAt(image, x, y);
      // The direct writer is given RGB samples here, so the BGRA pixel is reversed and its alpha
      // dropped.
      rgb.insert(rgb.end(), {p[2], p[1], p[0]});
    }
  const std::pair<const char*, std::vector<std::uint8_t>> files[] = {
      {"PNG", Encode(ImageFormat::Png, image)},
      {"JPEG", Encode(ImageFormat::Jpeg, image)},
      {"progressive JPEG", WriteJpegDirectly(24, 16, 3, rgb, JpegCoding::Progressive)},
  };
  for (const auto& [name, file] : files) {
    // The whole file has to decode first; otherwise the failures below would prove nothing about
    // truncation.
    EXPECT_EQ(FailureOf(file), "decoded") << name;
    // Covers every proper prefix, from no bytes at all to a file short of its last byte. Each byte
    // of the file costs one decode, so the picture has to stay small.
    for (std::size_t length = 0; length < file.size(); ++length) {
      std::string failure = FailureOf(std::span(file.data(), length));
      EXPECT_NE(failure, "decoded") << name << " cut to " << length << " of " << file.size();
    }
  }
}

TEST(BitmapDecoderTest, DamagedFilesAreFormatErrorsThatSaySo) {
  auto png = Encode(ImageFormat::Png, PhotoLike(24, 16));
  auto damagedPng = png;
  // The flipped bits no longer agree with the chunk's CRC.
  damagedPng[png.size() / 2] ^= 0x55;  // inside the compressed pixel data
  auto jpeg = Encode(ImageFormat::Jpeg, PhotoLike(24, 16));
  // A width of 0 with an otherwise intact file.
  auto emptyFrame = WithClaimedSize(jpeg, 0, 16);
  std::vector<std::uint8_t> noiseAfterSignature = {0xFF, 0xD8, 0xFF, 0x13, 0x77, 0x00, 0x42, 0x99, 0x01, 0xFF, 0xFF, 0x00};
  const std::pair<const std::vector<std::uint8_t>*, const char*> cases[] = {
      {&damagedPng, "The PNG image is damaged or cut short: IDAT"},
      {&emptyFrame, "The JPEG image cannot be read: Empty JPEG image"},
      {&noiseAfterSignature, "The JPEG image cannot be read: "},
  };
  // Searches for the words instead of comparing whole messages, because the text after the noise
  // case's prefix is left open.
  for (auto [data, words] : cases) EXPECT_NE(FailureOf(*data).find(words), std::string::npos) << FailureOf(*data);
}

TEST(BitmapDecoderTest, AbsurdSizesAreRefusedBeforeAnyPixelMemory) {
  auto png = Encode(ImageFormat::Png, PhotoLike(8, 8));
  auto jpeg = Encode(ImageFormat::Jpeg, PhotoLike(8, 8));
  // 65536 x 1 has few pixels and fails on its side length alone, while 20000 x 20000 has
  // acceptable sides and fails on its 400 million pixels. The JPEG cases stay within the format's
  // 16-bit fields.
  const std::tuple<const std::vector<std::uint8_t>*, std::uint32_t, std::uint32_t> cases[] = {
      {&png, 100000, 100000}, {&png, 65536, 1}, {&png, 20000, 20000}, {&jpeg, 60000, 60000}, {&jpeg, 16385, 16385},
  };
  for (auto [file, width, height] : cases) {
    auto claimed = WithClaimedSize(*file, width, height);
    try {
      // Only the header stage runs, so the refusal must come from Create and not wait for
      // GetPixels.
      BitmapDecoder::Create(claimed);
      ADD_FAILURE() << width << " x " << height << " accepted";
    } catch (const Platform::Runtime::NotSupportedException& error) {
      EXPECT_NE(std::string(error.what()).find(std::to_string(width) + " x " + std::to_string(height)), std::string::npos)
          << error.what();
    }
  }
  // The largest square that fits has 268435456 pixels; 16385 x 16385 above is just over. A side of
  // 65535 is still accepted when the other side is short enough.
  EXPECT_TRUE(ImageLimits::Fits(16384, 16384));
  EXPECT_TRUE(ImageLimits::Fits(65535, 4096));
}

TEST(BitmapDecoderTest, FilesAndStreamsAreReadWhole) {
  TempDirectory temp;
  auto png = Encode(ImageFormat::Png, PhotoLike(10, 6));
  WriteFile(temp.Path() / "picture.png", png);
  EXPECT_EQ(BitmapDecoder::CreateFromFile(temp.Path() / "picture.png").PixelWidth(), 10u);
  std::istringstream stream(std::string(png.begin(), png.end()));
  EXPECT_EQ(BitmapDecoder::Create(stream).PixelHeight(), 6u);

  EXPECT_THROW(BitmapDecoder::CreateFromFile(temp.Path() / "missing.png"), Platform::Runtime::FileNotFoundException);
  // The path exists but is a folder, which must be reported as an I/O error.
  EXPECT_THROW(BitmapDecoder::CreateFromFile(temp.Path()), Platform::Runtime::IOException);
  WriteFile(temp.Path() / "empty.png", {});
  // An empty file opens without trouble, so the complaint concerns its content, not file access.
  EXPECT_THROW(BitmapDecoder::CreateFromFile(temp.Path() / "empty.png"), FormatException);
}

TEST(BitmapDecoderTest, ScaledDecodingGivesExactlyTheAskedSize) {
  PixelBuffer source = PhotoLike(800, 600);
  for (ImageFormat format : {ImageFormat::Jpeg, ImageFormat::Png}) {
    BitmapDecoder decoder = BitmapDecoder::Create(Encode(format, source));
    // The reference is scaled from the decoder's own full-size picture, so JPEG loss is present on
    // both sides of the comparison.
    PixelBuffer full = decoder.GetPixels();
    // Covers halves, quarters and eighths, sizes between them, one pixel less in width, a change
    // in height alone, a single pixel and an enlargement. In the last entry, a width of 0 keeps
    // the source's 800.
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {
        {400, 300}, {200, 150}, {100, 75}, {333, 250}, {799, 600}, {800, 300}, {1, 1}, {1600, 1200}, {0, 300},
    };
    for (auto [width, height] : sizes) {
      PixelBuffer scaled = decoder.GetPixels({width, height});
      // Only the width is ever 0 in the list, so the height can be compared as it is.
      std::uint32_t expectedWidth = width ? width : 800;
      ASSERT_EQ(scaled.Width(), expectedWidth) << ToString(format);
      ASSERT_EQ(scaled.Height(), height) << ToString(format);
      // The reduced-size JPEG decode looks like the full decode filtered down.
      PixelBuffer reference = Resampler::Resize(full.View(), expectedWidth, height);
      EXPECT_LE(LargestDifference(scaled, reference), 4) << ToString(format) << " " << width << " x " << height;
    }
  }
}
