#include "platform/imaging/BitmapDecoder.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cmath>
#include <sstream>
#include <string>

#include "platform/imaging/BitmapEncoder.h"
#include "platform/imaging/ImageLimits.h"
#include "platform/imaging/Resampler.h"
#include "platform/runtime/Exceptions.h"
#include "tests/platform/imaging/ImageSamples.h"
#include "tests/support/TempDirectory.h"

using namespace Platform::Imaging;
using namespace Lumiva::Testing;
using Platform::Runtime::FormatException;

namespace {
// Smooth colour with a little texture, like a photo: compresses realistically, scales smoothly.
PixelBuffer PhotoLike(std::uint32_t width, std::uint32_t height) {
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
  if (DetectImageFormat(file) == ImageFormat::Png) {
    for (int i = 0; i < 4; ++i) {
      file[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
      file[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, file.data() + 12, 17));
    for (int i = 0; i < 4; ++i) file[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return file;
  }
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
  for (int a = 0; a < 256; ++a)
    for (int c = 0; c <= a; ++c)
      all.push_back({static_cast<std::uint8_t>(c), static_cast<std::uint8_t>((c * 7) % (a + 1)),
                     static_cast<std::uint8_t>(a - c), static_cast<std::uint8_t>(a)});
  PixelBuffer bgra = Generate(256, static_cast<std::uint32_t>(all.size() / 256 + 1), [&](std::uint32_t x, std::uint32_t y) {
    std::size_t i = y * 256 + x;
    return i < all.size() ? all[i] : Bgra{0, 0, 0, 0};
  });
  PixelBuffer rgba = Generate(bgra.Width(), bgra.Height(), [&](std::uint32_t x, std::uint32_t y) {
    Bgra p = PixelAt(bgra, x, y);
    return Bgra{p[2], p[1], p[0], p[3]};
  });
  for (auto [pixels, format] : {std::pair{&bgra, BitmapPixelFormat::Bgra8}, std::pair{&rgba, BitmapPixelFormat::Rgba8}}) {
    auto png = BitmapEncoder::Encode(ImageFormat::Png, {pixels->View(), format, BitmapAlphaMode::Premultiplied});
    PixelBuffer decoded = BitmapDecoder::Create(png).GetPixels();
    EXPECT_EQ(LargestDifference(decoded, bgra), 0);
  }
}

TEST(BitmapDecoderTest, StraightAlphaIsPremultipliedAndIgnoredAlphaIsOpaque) {
  PixelBuffer straight = Generate(256, 4, [](std::uint32_t x, std::uint32_t y) {
    auto a = static_cast<std::uint8_t>(x), c = static_cast<std::uint8_t>(255 - 60 * y);
    return Bgra{c, static_cast<std::uint8_t>(c / 2), 255, a};
  });
  PixelBuffer expected = Generate(256, 4, [&](std::uint32_t x, std::uint32_t y) {
    Bgra p = PixelAt(straight, x, y);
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
        Bgra stored = order == BitmapPixelFormat::Bgra8 ? colour : Bgra{colour[2], colour[1], colour[0], 255};
        PixelBuffer image = Solid(32, 24, stored);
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
  for (std::uint8_t y = 0; y < 9; ++y) {
    std::vector<std::uint8_t> row;
    for (std::uint8_t x = 0; x < 9; ++x) {
      std::uint8_t r = static_cast<std::uint8_t>(x * 28), g = static_cast<std::uint8_t>(y * 28), b = static_cast<std::uint8_t>(x ^ y);
      row.insert(row.end(), {r, g, b});
      if (y == 0) interlacedFirstRow.push_back({b, g, r, 255});
    }
    interlacedRows.push_back(row);
  }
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
    ASSERT_EQ(decoded.Width(), c.layout.Width) << c.name;
    for (std::uint32_t x = 0; x < c.expected.size(); ++x) EXPECT_EQ(PixelAt(decoded, x, 0), c.expected[x]) << c.name << " x " << x;
  }
  // Every row of the interlaced image, not just the first pass's.
  PixelBuffer interlaced = BitmapDecoder::Create(WritePngDirectly(cases[5].layout)).GetPixels();
  EXPECT_EQ(PixelAt(interlaced, 7, 8), (Bgra{7 ^ 8, 8 * 28, 7 * 28, 255}));
}

// Colour tables and other data stored as pixels need the stored colours whatever the alpha.
TEST(BitmapDecoderTest, AlphaCanBeKeptApartOrIgnored) {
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
    EXPECT_EQ(LargestDifference(premultiplied, decoder.GetPixels()), 0);
  }
}

TEST(BitmapDecoderTest, GreyAndCmykJpegsDecodeToOpaqueColour) {
  std::vector<std::uint8_t> grey(16 * 16, 100);
  PixelBuffer greyPixels = BitmapDecoder::Create(WriteJpegDirectly(16, 16, 1, grey)).GetPixels();
  EXPECT_LE(LargestDifference(greyPixels, Solid(16, 16, {100, 100, 100, 255})), 1);

  // Adobe-style inverted inks: 255 is no ink. No cyan, full magenta and yellow, no black: red.
  std::vector<std::uint8_t> cmyk;
  for (int i = 0; i < 16 * 16; ++i) cmyk.insert(cmyk.end(), {255, 0, 0, 255});
  PixelBuffer red = BitmapDecoder::Create(WriteJpegDirectly(16, 16, 4, cmyk)).GetPixels();
  EXPECT_LE(LargestDifference(red, Solid(16, 16, {0, 0, 255, 255})), 2);
}

TEST(BitmapDecoderTest, TheSizeIsKnownBeforeThePixelsAreDecoded) {
  // A file cut off in its pixel data still has a whole header.
  auto png = Encode(ImageFormat::Png, PhotoLike(640, 480));
  auto jpeg = Encode(ImageFormat::Jpeg, PhotoLike(640, 480));
  for (auto* file : {&png, &jpeg}) {
    std::span<const std::uint8_t> half(file->data(), file->size() / 2);
    BitmapDecoder decoder = BitmapDecoder::Create(half);
    EXPECT_EQ(decoder.PixelWidth(), 640u);
    EXPECT_EQ(decoder.PixelHeight(), 480u);
    EXPECT_THROW(decoder.GetPixels(), FormatException);
  }
}

TEST(BitmapDecoderTest, AnExifOrientationIsNotApplied) {
  PixelBuffer wide = Generate(8, 2, [](std::uint32_t x, std::uint32_t) {
    return x < 4 ? Bgra{0, 0, 255, 255} : Bgra{255, 0, 0, 255};
  });
  auto jpeg = Encode(ImageFormat::Jpeg, wide);
  // APP1 "Exif", little-endian TIFF, one entry: Orientation (0x0112) = 6, "rotate 90° clockwise".
  const std::uint8_t exif[] = {0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 0x2A, 0, 8, 0, 0, 0,
                               1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0};
  jpeg.insert(jpeg.begin() + 2, std::begin(exif), std::end(exif));
  BitmapDecoder decoder = BitmapDecoder::Create(jpeg);
  ASSERT_EQ(decoder.PixelWidth(), 8u);
  ASSERT_EQ(decoder.PixelHeight(), 2u);
  PixelBuffer decoded = decoder.GetPixels();
  EXPECT_GT(PixelAt(decoded, 0, 0)[2], 200);  // red stays on the left
  EXPECT_GT(PixelAt(decoded, 7, 1)[0], 200);  // blue on the right
}

TEST(BitmapDecoderTest, EveryTruncationIsAFormatError) {
  PixelBuffer image = PhotoLike(24, 16);
  std::vector<std::uint8_t> rgb;
  for (std::uint32_t y = 0; y < 16; ++y)
    for (std::uint32_t x = 0; x < 24; ++x) {
      Bgra p = PixelAt(image, x, y);
      rgb.insert(rgb.end(), {p[2], p[1], p[0]});
    }
  const std::pair<const char*, std::vector<std::uint8_t>> files[] = {
      {"PNG", Encode(ImageFormat::Png, image)},
      {"JPEG", Encode(ImageFormat::Jpeg, image)},
      {"progressive JPEG", WriteJpegDirectly(24, 16, 3, rgb, JpegCoding::Progressive)},
  };
  for (const auto& [name, file] : files) {
    EXPECT_EQ(FailureOf(file), "decoded") << name;
    for (std::size_t length = 0; length < file.size(); ++length) {
      std::string failure = FailureOf(std::span(file.data(), length));
      EXPECT_NE(failure, "decoded") << name << " cut to " << length << " of " << file.size();
    }
  }
}

TEST(BitmapDecoderTest, DamagedFilesAreFormatErrorsThatSaySo) {
  auto png = Encode(ImageFormat::Png, PhotoLike(24, 16));
  auto damagedPng = png;
  damagedPng[png.size() / 2] ^= 0x55;  // inside the compressed pixel data
  auto jpeg = Encode(ImageFormat::Jpeg, PhotoLike(24, 16));
  auto emptyFrame = WithClaimedSize(jpeg, 0, 16);
  std::vector<std::uint8_t> noiseAfterSignature = {0xFF, 0xD8, 0xFF, 0x13, 0x77, 0x00, 0x42, 0x99, 0x01, 0xFF, 0xFF, 0x00};
  const std::pair<const std::vector<std::uint8_t>*, const char*> cases[] = {
      {&damagedPng, "The PNG image is damaged or cut short: IDAT"},
      {&emptyFrame, "The JPEG image cannot be read: Empty JPEG image"},
      {&noiseAfterSignature, "The JPEG image cannot be read: "},
  };
  for (auto [data, words] : cases) EXPECT_NE(FailureOf(*data).find(words), std::string::npos) << FailureOf(*data);
}

TEST(BitmapDecoderTest, AbsurdSizesAreRefusedBeforeAnyPixelMemory) {
  auto png = Encode(ImageFormat::Png, PhotoLike(8, 8));
  auto jpeg = Encode(ImageFormat::Jpeg, PhotoLike(8, 8));
  const std::tuple<const std::vector<std::uint8_t>*, std::uint32_t, std::uint32_t> cases[] = {
      {&png, 100000, 100000}, {&png, 65536, 1}, {&png, 20000, 20000}, {&jpeg, 60000, 60000}, {&jpeg, 16385, 16385},
  };
  for (auto [file, width, height] : cases) {
    auto claimed = WithClaimedSize(*file, width, height);
    try {
      BitmapDecoder::Create(claimed);
      ADD_FAILURE() << width << " x " << height << " accepted";
    } catch (const Platform::Runtime::NotSupportedException& error) {
      EXPECT_NE(std::string(error.what()).find(std::to_string(width) + " x " + std::to_string(height)), std::string::npos)
          << error.what();
    }
  }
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
  EXPECT_THROW(BitmapDecoder::CreateFromFile(temp.Path()), Platform::Runtime::IOException);
  WriteFile(temp.Path() / "empty.png", {});
  EXPECT_THROW(BitmapDecoder::CreateFromFile(temp.Path() / "empty.png"), FormatException);
}

TEST(BitmapDecoderTest, ScaledDecodingGivesExactlyTheAskedSize) {
  PixelBuffer source = PhotoLike(800, 600);
  for (ImageFormat format : {ImageFormat::Jpeg, ImageFormat::Png}) {
    BitmapDecoder decoder = BitmapDecoder::Create(Encode(format, source));
    PixelBuffer full = decoder.GetPixels();
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {
        {400, 300}, {200, 150}, {100, 75}, {333, 250}, {799, 600}, {800, 300}, {1, 1}, {1600, 1200}, {0, 300},
    };
    for (auto [width, height] : sizes) {
      PixelBuffer scaled = decoder.GetPixels({width, height});
      std::uint32_t expectedWidth = width ? width : 800;
      ASSERT_EQ(scaled.Width(), expectedWidth) << ToString(format);
      ASSERT_EQ(scaled.Height(), height) << ToString(format);
      // The reduced-size JPEG decode looks like the full decode filtered down.
      PixelBuffer reference = Resampler::Resize(full.View(), expectedWidth, height);
      EXPECT_LE(LargestDifference(scaled, reference), 4) << ToString(format) << " " << width << " x " << height;
    }
  }
}
