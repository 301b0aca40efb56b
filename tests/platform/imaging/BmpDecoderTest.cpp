/*
 * Feeds the BMP decoder with files assembled in memory. A test describes a file as a BmpLayout,
 * WriteBmp turns that into bytes, Decode runs the decoder, and Rows makes the pixels comparable
 * with a literal table. WriteBmp does not check its input, so the same path also produces
 * contradictory files; other tests patch or cut finished bytes. Valid files must give exact
 * pixels, and broken ones must end in FormatException or NotSupportedException.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/imaging/BitmapDecoder.h"
#include "platform/imaging/BitmapEncoder.h"
#include "platform/imaging/ImageFormat.h"
#include "platform/runtime/Exceptions.h"
#include "tests/platform/imaging/ImageSamples.h"
#include "tests/support/TempDirectory.h"

using namespace Platform::Imaging;
using namespace Lumiva::Testing;
using Platform::Runtime::FormatException;
using Platform::Runtime::NotSupportedException;

namespace {

// A BMP file written byte by byte, so the reader is tested against what other programs write.
struct BmpLayout {
  // The tests fill this struct by position, so moving a field or inserting one before the others
  // changes what their initialisers mean.
  std::int32_t Width = 0;
  std::int32_t Height = 0;  // negative: top-down
  std::uint16_t BitCount = 24;
  // The tests use 0 for plain rows, 1 for 8-bit runs, 2 for 4-bit runs and 3 for colours described
  // by Masks.
  std::uint32_t Compression = 0;
  // Decides the layout in WriteBmp: 12 gives 16-bit sizes and 3-byte palette entries, 40 puts the
  // masks behind the header, and a larger header has them inside.
  std::uint32_t InfoSize = 40;
  std::vector<std::uint32_t> Palette;  // 0x00RRGGBB
  std::vector<std::uint32_t> Masks;    // after a 40-byte header, or inside a larger one
  std::int32_t PerMetre = 2835;        // 72 DPI
  std::vector<std::uint8_t> Pixels;    // rows as stored, padding included
};

// Stores the low byte first and drops the bits above 16. The vector is not grown, so at + 1 must
// already lie within it.
void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  out[at] = static_cast<std::uint8_t>(value);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
// Little-endian as well: 0x00FF0000 is written as 00 00 FF 00. The tests also use it to overwrite
// fields of a finished file.
void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Computes the offsets first, allocates the file in one go and then fills it in place. The header
// fields are taken from the layout as they are, even when they contradict each other or the amount
// of pixel data.
std::vector<std::uint8_t> WriteBmp(const BmpLayout& layout) {
  const bool core = layout.InfoSize == 12;
  // Masks need extra room only behind a 40-byte header. In the 108-byte header they occupy bytes
  // 54 to 69, well before its end at 14 + 108 = 122.
  const std::size_t masksAfter = layout.InfoSize == 40 ? layout.Masks.size() * 4 : 0;
  const std::size_t paletteAt = 14 + layout.InfoSize + masksAfter;
  // With a 40-byte header, three masks and no palette the pixels start at 14 + 40 + 12 = 66; with
  // four palette colours and no masks, at 54 + 16 = 70.
  const std::size_t pixelsAt = paletteAt + layout.Palette.size() * (core ? 3 : 4);
  // Zero-filled, so whatever is not written below, such as reserved fields, the fourth palette
  // byte and the rest of a 108-byte header, reads as 0.
  std::vector<std::uint8_t> out(pixelsAt + layout.Pixels.size(), 0);
  out[0] = 'B';
  out[1] = 'M';
  PutU32(out, 2, static_cast<std::uint32_t>(out.size()));
  PutU32(out, 10, static_cast<std::uint32_t>(pixelsAt));
  PutU32(out, 14, layout.InfoSize);
  // The 12-byte header ends at byte 26. Writing the fields of the longer form here would run into
  // the palette and the pixels.
  if (core) {
    PutU16(out, 18, static_cast<std::uint32_t>(layout.Width));
    PutU16(out, 20, static_cast<std::uint32_t>(layout.Height));
    PutU16(out, 22, 1);
    PutU16(out, 24, layout.BitCount);
  } else {
    // A negative height is stored as its two's complement, which the reader sees as a top-down
    // image.
    PutU32(out, 18, static_cast<std::uint32_t>(layout.Width));
    PutU32(out, 22, static_cast<std::uint32_t>(layout.Height));
    PutU16(out, 26, 1);
    PutU16(out, 28, layout.BitCount);
    PutU32(out, 30, layout.Compression);
    PutU32(out, 34, static_cast<std::uint32_t>(layout.Pixels.size()));
    PutU32(out, 38, static_cast<std::uint32_t>(layout.PerMetre));
    PutU32(out, 42, static_cast<std::uint32_t>(layout.PerMetre));
    PutU32(out, 46, static_cast<std::uint32_t>(layout.Palette.size()));
    // Byte 54 is right for both forms: directly behind a 40-byte header, or at the same place
    // inside a longer one.
    for (std::size_t i = 0; i < layout.Masks.size(); ++i) PutU32(out, 54 + 4 * i, layout.Masks[i]);
  }
  for (std::size_t i = 0; i < layout.Palette.size(); ++i) {
    const std::uint32_t c = layout.Palette[i];
    // Entries are stored blue, green, red, so 0xFF0000 becomes 00 00 FF.
    const std::size_t at = paletteAt + i * (core ? 3 : 4);
    out[at] = static_cast<std::uint8_t>(c);
    out[at + 1] = static_cast<std::uint8_t>(c >> 8);
    out[at + 2] = static_cast<std::uint8_t>(c >> 16);
  }
  std::copy(layout.Pixels.begin(), layout.Pixels.end(), out.begin() + static_cast<std::ptrdiff_t>(pixelsAt));
  return out;
}

// Channels are in the order blue, green, red, alpha, which is why red has its 255 in third place.
constexpr Bgra kRed{0, 0, 255, 255};
constexpr Bgra kGreen{0, 255, 0, 255};
constexpr Bgra kBlue{255, 0, 0, 255};
constexpr Bgra kWhite{255, 255, 255, 255};
// Fully transparent, the expected value of pixels that run-length data skips or never reaches.
constexpr Bgra kNone{0, 0, 0, 0};

// The rows from top to bottom, each pixel as the decoder hands it out.
std::vector<std::vector<Bgra>> Rows(const PixelBuffer& image) {
  // There is one inner vector for each image row, so a decoded image of the wrong size fails the
  // comparison just as a wrong colour does.
  std::vector<std::vector<Bgra>> rows(image.Height());
  for (std::uint32_t y = 0; y < image.Height(); ++y)
    for (std::uint32_t x = 0; x < image.Width(); ++x) rows[y].push_back(PixelAt(image, x, y));
  return rows;
}

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
// Exceptions from the decoder pass through, and the tests of damaged data rely on that.
PixelBuffer Decode(const std::vector<std::uint8_t>& file) {
  BitmapDecoder decoder = BitmapDecoder::Create(file);
  EXPECT_EQ(decoder.Format(), ImageFormat::Bmp);
  return decoder.GetPixels();
}

// Indices 0 to 3 are red, green, blue and white; the stored indices and runs below are to be read
// with this order.
const std::vector<std::uint32_t> kFourColours{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

}  // namespace

TEST(BmpDecoderTest, UncompressedDepthsDecodeToExactPixels) {
  struct Case {
    const char* name;
    BmpLayout layout;
    std::vector<std::vector<Bgra>> expected;  // top to bottom
  };
  // Packed pixels start at the high bits: the 4-bit bytes 0x12 0x30 are indices 1, 2, 3, thus
  // green, blue, white, and the 1-bit byte 0b10100000 makes pixels 0 and 2 white. 16-bit values
  // are little-endian: 00 7C is 0x7C00, five full red bits, which must widen to 255 and not to
  // 248. In the first case 3 * 3 = 9 bytes of colour are padded to 12.
  const Case cases[] = {
      // Bottom-up: the first stored row is the lowest. Rows padded to four bytes.
      {"24-bit",
       {3, 2, 24, 0, 40, {}, {}, 2835,
        {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0,  // red green blue
         255, 255, 255, 0, 0, 0, 1, 2, 3, 0, 0, 0}},  // white black (3,2,1)
       {{kWhite, {0, 0, 0, 255}, {1, 2, 3, 255}}, {kRed, kGreen, kBlue}}},
      {"24-bit top-down",
       {2, -2, 24, 0, 40, {}, {}, 2835, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0}},
       {{kRed, kGreen}, {kBlue, kWhite}}},
      {"8-bit palette",
       {3, 1, 8, 0, 40, kFourColours, {}, 2835, {3, 0, 2, 0}},
       {{kWhite, kRed, kBlue}}},
      {"4-bit palette",
       {3, 1, 4, 0, 40, kFourColours, {}, 2835, {0x12, 0x30, 0, 0}},
       {{kGreen, kBlue, kWhite}}},
      {"1-bit palette",
       {10, 1, 1, 0, 40, {0x000000, 0xFFFFFF}, {}, 2835, {0b10100000, 0b01000000, 0, 0}},
       {{kWhite, {0, 0, 0, 255}, kWhite, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255},
         {0, 0, 0, 255}, {0, 0, 0, 255}, kWhite}}},
      {"16-bit 5-5-5",
       {2, 1, 16, 0, 40, {}, {}, 2835, {0x00, 0x7C, 0x1F, 0x00}},
       {{kRed, kBlue}}},
      {"16-bit 5-6-5 masks",
       {2, 1, 16, 3, 40, {}, {0xF800, 0x07E0, 0x001F}, 2835, {0xE0, 0x07, 0xFF, 0xFF}},
       {{kGreen, kWhite}}},
      {"32-bit plain ignores the fourth byte",
       {2, 1, 32, 0, 40, {}, {}, 2835, {255, 0, 0, 0, 0, 255, 0, 7}},
       {{kBlue, kGreen}}},
      {"core header, 3-byte palette",
       {2, 1, 8, 0, 12, {0xFF0000, 0x00FF00}, {}, 2835, {1, 0, 0, 0}},
       {{kGreen, kRed}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Rows(Decode(WriteBmp(c.layout))), c.expected);
  }
}

TEST(BmpDecoderTest, AlphaMasksGivePremultipliedStraightOrOpaquePixels) {
  // Version 4 header: masks inside it, alpha included. One half-transparent white pixel.
  BmpLayout layout{1, 1, 32, 3, 108, {}, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, 2835,
                   {255, 255, 255, 128}};
  const auto file = WriteBmp(layout);
  // One decoder is asked three times, so a call must not alter what the next one sees.
  // Premultiplying turns 255 into 255 * 128 / 255 = 128, straight keeps 255 beside alpha 128, and
  // ignoring alpha gives opaque white.
  BitmapDecoder decoder = BitmapDecoder::Create(file);
  EXPECT_EQ(PixelAt(decoder.GetPixels(), 0, 0), (Bgra{128, 128, 128, 128}));
  EXPECT_EQ(PixelAt(decoder.GetPixels(BitmapAlphaMode::Straight), 0, 0), (Bgra{255, 255, 255, 128}));
  EXPECT_EQ(PixelAt(decoder.GetPixels(BitmapAlphaMode::Ignore), 0, 0), kWhite);
  // 2835 pixels per metre are 2835 * 0.0254 = 72.009 DPI, just within the tolerance.
  EXPECT_NEAR(decoder.DpiX(), 72.0, 0.01);
  EXPECT_NEAR(decoder.DpiY(), 72.0, 0.01);
}

TEST(BmpDecoderTest, RunLengthFilesDecodeRunsLiteralsAndSkips) {
  // 4 × 3, bottom-up. Bottom row: a run of one red, a literal of three (odd: padded); end of line.
  // Middle row: a delta skips one pixel right, a run of 2 whites cut at the row's end by nothing.
  // Top row: never written: transparent.
  const std::vector<std::uint8_t> rle8{1, 0, 0, 3, 1, 2, 3, 0, 0, 0,  // run, literal, padding, end of line
                                       0, 2, 1, 0,              // delta (1, 0)
                                       9, 3,                    // run of 9 whites, clipped at the row's end
                                       0, 1};                   // end of picture
  // The delta moves to column 1 of the middle row, where three pixels are left, so three of the
  // nine whites are kept and none spill into the row above. The end-of-picture mark then comes
  // before the top row is touched.
  const auto image8 = Decode(WriteBmp({4, 3, 8, 1, 40, kFourColours, {}, 2835, rle8}));
  EXPECT_EQ(Rows(image8), (std::vector<std::vector<Bgra>>{{kNone, kNone, kNone, kNone},
                                                          {kNone, kWhite, kWhite, kWhite},
                                                          {kRed, kGreen, kBlue, kWhite}}));
  // RLE4 alternates the two nibbles of a run; a literal of 3 nibbles takes 2 bytes.
  const std::vector<std::uint8_t> rle4{3, 0x01, 0, 0,      // red green red, end of line
                                       0, 3, 0x23, 0x10,   // literal blue white green
                                       0, 1};
  // The run 3, 0x01 gives indices 0, 1, 0. The literal's nibbles are 2, 3, 1 and a filler 0 that
  // must not become a pixel.
  const auto image4 = Decode(WriteBmp({3, 2, 4, 2, 40, kFourColours, {}, 2835, rle4}));
  EXPECT_EQ(Rows(image4), (std::vector<std::vector<Bgra>>{{kBlue, kWhite, kGreen}, {kRed, kGreen, kRed}}));
}

TEST(BmpDecoderTest, LyingHeadersFailWithTheFormatError) {
  // A row of 2 pixels takes 6 bytes, padded to 8, so two rows fill the 16 bytes and the whole file
  // has 70. The cases below each damage a copy of a valid file or build one that contradicts
  // itself.
  const BmpLayout good{2, 2, 24, 0, 40, {}, {}, 2835, std::vector<std::uint8_t>(16, 9)};
  // Offsets count from the start of the file: 10 is the pixel offset, 14 the header size, 18 the
  // width, 22 the height, 30 the compression. A write at 26 covers two 16-bit fields at once: 1 |
  // (7u << 16) keeps one plane and sets 7 bits a pixel.
  auto withU32 = [&](std::size_t at, std::uint32_t value) {
    auto file = WriteBmp(good);
    PutU32(file, at, value);
    return file;
  };
  // Leaves the header untouched while the data ends early; 14 + 40 + 15 = 69 is a single byte
  // short of the full file.
  auto cut = [&](std::size_t size) {
    auto file = WriteBmp(good);
    file.resize(size);
    return file;
  };
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
    const char* words;
  };
  // The words are a fragment of the expected message, so a case passes only if the decoder names
  // the right problem and not merely some problem. A 1-bit image, for example, can address two
  // colours, so three are refused.
  std::vector<Case> cases = {
      {"two bytes", {'B', 'M'}, "truncated"},
      {"header cut", cut(30), "cut short"},
      {"rows cut", cut(14 + 40 + 15), "cut short"},
      {"pixel offset past the end", withU32(10, 1'000'000), "offset"},
      {"pixel offset inside the header", withU32(10, 20), "offset"},
      {"unknown header size", withU32(14, 41), "unknown size"},
      {"zero width", withU32(18, 0), "no pixels"},
      {"zero height", withU32(22, 0), "no pixels"},
      {"two planes", withU32(26, 2 | (24u << 16)), "planes"},
      {"7 bits a pixel", withU32(26, 1 | (7u << 16)), "not a valid"},
      {"RLE8 with 24 bits", withU32(30, 1), "not a valid"},
      {"JPEG inside", withU32(30, 4), "not a valid"},
      {"palette larger than the depth", WriteBmp({2, 1, 1, 0, 40, {0, 1, 2}, {}, 2835, {0, 0, 0, 0}}), "palette"},
      {"palette past the end", [] {
         auto file = WriteBmp({2, 1, 8, 0, 40, {0, 1}, {}, 2835, {0, 0, 0, 0}});
         // Claims 200 colours where two are stored: 800 bytes of palette from byte 54, in a file
         // of 66 bytes.
         PutU32(file, 46, 200);
         return file;
       }(), "palette"},
      {"top-down RLE", WriteBmp({2, -1, 8, 1, 40, {0}, {}, 2835, {0, 1}}), "top-down"},
      {"masks past the end", WriteBmp({1, 1, 16, 3, 40, {}, {}, 2835, {}}), "masks"},
  };
  for (const auto& c : cases) {
    // EXPECT_THROW would not show the message, so it is caught by hand. Opening and reading stand
    // in one try block, which leaves it to the decoder at which of the two steps it notices the
    // fault. Another exception type escapes and fails the test.
    try {
      BitmapDecoder::Create(c.file).GetPixels();
      ADD_FAILURE() << "accepted " << c.name;
    } catch (const FormatException& error) {
      EXPECT_NE(std::string(error.what()).find(c.words), std::string::npos) << c.name << ": " << error.what();
    }
  }
}

// The two damaged run-length streams go through Decode, as their fault lies in the pixel data. The
// two size cases call Create alone, so the refusal has to come from the header: at 4 bytes a pixel
// the first would need 40 GB.
TEST(BmpDecoderTest, CutShortRunLengthDataFailsAndHugeSizesAreRefusedBeforeAllocating) {
  // A run with its value missing, no end of picture.
  EXPECT_THROW(Decode(WriteBmp({4, 2, 8, 1, 40, kFourColours, {}, 2835, {2, 1, 0}})).Width(), FormatException);
  // A literal announcing more bytes than follow.
  EXPECT_THROW(Decode(WriteBmp({4, 2, 8, 1, 40, kFourColours, {}, 2835, {0, 200, 1, 1}})).Width(), FormatException);
  // 100,000 × 100,000 in a file of a few bytes.
  EXPECT_THROW(BitmapDecoder::Create(WriteBmp({100'000, 100'000, 8, 1, 40, kFourColours, {}, 2835, {0, 1}})),
               NotSupportedException);
  // The most negative height cannot be turned into a top-down size.
  EXPECT_THROW(BitmapDecoder::Create(WriteBmp({1, INT32_MIN, 24, 0, 40, {}, {}, 2835, {0, 0, 0, 0}})),
               NotSupportedException);
}

TEST(BmpDecoderTest, EveryReaderOpensItAndNothingWritesIt) {
  const auto file = WriteBmp({2, 1, 24, 0, 40, {}, {}, 2835, {0, 0, 255, 255, 0, 0, 0, 0}});
  EXPECT_EQ(DetectImageFormat(file), ImageFormat::Bmp);
  EXPECT_EQ(ToString(ImageFormat::Bmp), "BMP");
  TempDirectory folder;
  const auto path = folder.Path() / "picture.bmp";
  {
    // The inner scope closes the stream, so the bytes are flushed before the decoder opens the
    // file.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  }
  const BitmapDecoder decoder = BitmapDecoder::CreateFromFile(path);
  // The stored image has one row; two show that the transform to 4 × 2 was applied.
  EXPECT_EQ(Rows(decoder.GetPixels(BitmapTransform{4, 2})).size(), 2u);
  // A transcode without a named container writes PNG.
  EXPECT_EQ(DetectImageFormat(BitmapEncoder::Transcode(decoder, BitmapTransform{}, std::nullopt)), ImageFormat::Png);
  const PixelBuffer pixels = decoder.GetPixels();
  EXPECT_THROW(BitmapEncoder::Encode(ImageFormat::Bmp, BitmapFrame{pixels.View()}), NotSupportedException);
}

// Each variant differs from a valid file in at most one byte. The first file has 54 + 24 = 78
// bytes and alone gives 78 * 5 = 390 variants.
TEST(BmpDecoderTest, EveryByteChangedEitherDecodesOrFailsCleanly) {
  // Each byte of small files of every kind set to values that stress sizes and offsets.
  const std::vector<std::vector<std::uint8_t>> files = {
      WriteBmp({3, 2, 24, 0, 40, {}, {}, 2835, std::vector<std::uint8_t>(24, 7)}),
      WriteBmp({3, 1, 4, 0, 40, kFourColours, {}, 2835, {0x12, 0x30, 0, 0}}),
      WriteBmp({2, 1, 16, 3, 40, {}, {0xF800, 0x07E0, 0x001F}, 2835, {0xE0, 0x07, 0xFF, 0xFF}}),
      WriteBmp({4, 3, 8, 1, 40, kFourColours, {}, 2835, {1, 0, 0, 3, 1, 2, 3, 0, 0, 2, 1, 0, 9, 3, 0, 1}}),
      WriteBmp({3, 2, 4, 2, 40, kFourColours, {}, 2835, {3, 0x01, 0, 0, 0, 3, 0x23, 0x10, 0, 1}}),
  };
  for (const auto& original : files) {
    for (std::size_t at = 0; at < original.size(); ++at) {
      for (std::uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
        // Starts again from the untouched file, so changes do not add up.
        auto file = original;
        file[at] = value;
        try {
          // Many changes still leave a valid picture, so the pixels are not compared; an accepted
          // file must merely have a width. The two empty handlers below accept a refusal, while
          // other exceptions fail the test.
          const PixelBuffer pixels = BitmapDecoder::Create(file).GetPixels();
          EXPECT_GT(pixels.Width(), 0u);
        } catch (const FormatException&) {
        } catch (const NotSupportedException&) {
        }
      }
    }
  }
}
