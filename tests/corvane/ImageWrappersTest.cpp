/*
 * Checks the wrappers that take pixels into the engine and the reader that turns an effect file
 * into a plain RGB table PNG. The wrapper cases feed raw BGRA rows and look at the bytes kept. The
 * MakePng cases build tables in code, encode them, pass them through the reader and compare
 * decoded pixels with the table or with a second result. The last two carry a table on into the
 * LUT effect and call the reader from fifteen threads.
 */
#include "engine/corvane/ImageWrappers.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>

#include "KernelPictures.h"
#include "engine/core/LutEffect.h"
#include "platform/imaging/BitmapDecoder.h"
#include "platform/imaging/BitmapEncoder.h"
#include "platform/runtime/Exceptions.h"
#include "tools/effect-tables/EffectTables.h"

using namespace Corvane;
using namespace Platform::Imaging;

namespace {

struct WrapperCase {
  const char* what;
  std::int32_t width, height, rowBytes;
  std::size_t bytes;
};

// Each row breaks one rule: 4 × 4 at 16 bytes a row needs 64 bytes, so 63 is one short. In the
// last, 70,000 × 4 = 280,000 makes the buffer exactly big enough, which leaves the size limit as
// the reason to refuse it.
const WrapperCase kBadWrappers[] = {
    {"no width", 0, 4, 16, 64},
    {"negative width", -1, 4, 16, 64},
    {"no height", 4, 0, 16, 64},
    {"rows narrower than 4 bytes a pixel", 4, 4, 15, 64},
    {"negative rowBytes", 4, 4, -16, 64},
    {"one byte short", 4, 4, 16, 63},
    {"beyond the imaging limits", 70'000, 1, 280'000, 280'000},
};

// An unknown name throws, so a misspelt table fails its test instead of running it on another one.
const LumivaTools::NamedTable& Table(std::string_view name) {
  for (const auto& table : LumivaTools::Tables())
    if (table.name == name) return table;
  throw std::logic_error("no such table");
}

std::vector<std::uint8_t> EffectFile(std::string_view name) {
  return LumivaTools::EncodeTable(LumivaTools::MakeTable(Table(name).function));
}

PixelBuffer Decoded(const std::vector<std::uint8_t>& png) {
  return BitmapDecoder::Create(png).GetPixels(BitmapAlphaMode::Ignore);
}

std::vector<std::uint8_t> Bytes(const PixelBuffer& pixels) { return {pixels.Bytes().begin(), pixels.Bytes().end()}; }

}  // namespace

TEST(ImageWrappersTest, RefusesBadArgumentsAndKeepsNothing) {
  for (const WrapperCase& c : kBadWrappers) {
    SCOPED_TRACE(c.what);
    const std::vector<std::uint8_t> bytes(c.bytes, 0x80);
    EXPECT_THROW(ImageWrapperARGB(c.width, c.height, c.rowBytes, bytes), Platform::Runtime::ArgumentException);
    EXPECT_THROW(ImageWrapper8(c.width, c.height, c.rowBytes, bytes), Platform::Runtime::ArgumentException);
  }
}

TEST(ImageWrappersTest, TheArgbWrapperCopiesRowsWithoutTheirPadding) {
  // Two rows of one pixel, each followed by four padding bytes of 9. Changing the source after
  // construction shows that the wrapper holds its own copy.
  std::vector<std::uint8_t> bytes = {1, 2, 3, 4, 9, 9, 9, 9, 5, 6, 7, 8, 9, 9, 9, 9};
  const ImageWrapperARGB wrapper(1, 2, 8, bytes);
  bytes[0] = 200;
  EXPECT_EQ(wrapper.Data()->bytes, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(wrapper.Width(), 1);
  EXPECT_EQ(wrapper.Height(), 2);
}

// One byte a pixel: the rounded luma of the straight colour.
TEST(ImageWrappersTest, TheGreyWrapperKeepsTheLumaOfStraightColours) {
  const std::vector<std::uint8_t> bgra = {
      0,   0,   128, 128,  // half-transparent red: straight red 255
      0,   255, 0,   255,  // green
      255, 0,   0,   255,  // blue
      255, 255, 255, 255,  // white
      0,   0,   0,   0,    // transparent
      32,  32,  32,  64,   // quarter-transparent straight grey 128
  };
  // Colours are un-premultiplied before weighting: 128 at alpha 128 becomes 255, and 0.299 × 255
  // rounds to 76; 32 at alpha 64 becomes 127.5 and ends as 128. Alpha 0 has no straight colour and
  // gives 0.
  const ImageWrapper8 wrapper(6, 1, 24, bgra);
  EXPECT_EQ(wrapper.Data()->bytes, (std::vector<std::uint8_t>{76, 150, 29, 255, 0, 128}));
}

TEST(MakePngTest, TheIdentityTablePassesThroughAsAnEightBitRgbPng) {
  const PixelBuffer identity = LumivaTools::MakeTable(Table("identity").function);
  const std::vector<std::uint8_t> png = ImageWrapperRGB().MakePng(LumivaTools::EncodeTable(identity));
  // A PNG opens with 8 signature bytes, 8 of chunk length and type, then 4 each for width and
  // height, which puts the bit depth at byte 24 and the colour type at 25. The size check keeps
  // both reads in range.
  ASSERT_GT(png.size(), 26u);
  EXPECT_EQ(png[24], 8);  // bit depth
  EXPECT_EQ(png[25], 2);  // colour type: RGB, no alpha
  const PixelBuffer table = Decoded(png);
  EXPECT_EQ(table.Width(), 64u);
  EXPECT_EQ(table.Height(), 4096u);
  EXPECT_EQ(Bytes(table), Bytes(identity));
}

TEST(MakePngTest, AGreyTableGivesGreyEntries) {
  const PixelBuffer table = Decoded(ImageWrapperRGB().MakePng(EffectFile("grey")));
  for (std::uint32_t y = 0; y < table.Height(); y += 7)
    for (std::uint32_t x = 0; x < table.Width(); ++x) {
      const std::uint8_t* p = table.Row(y) + 4 * x;
      ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << x << ", " << y;
    }
}

// Alpha carries nothing in a table: a file with varying alpha (transparent entries included)
// reads as its opaque copy.
TEST(MakePngTest, AlphaInTheFileIsIgnored) {
  PixelBuffer table = LumivaTools::MakeTable(Table("warm").function);
  const std::vector<std::uint8_t> opaque = LumivaTools::EncodeTable(table);
  // Alpha is 0 at (0, 0) and 37 at (1, 0). Only the alpha byte changes, and the straight encoding
  // below leaves the colours unweighted, so the two files differ in alpha alone.
  for (std::uint32_t y = 0; y < table.Height(); ++y)
    for (std::uint32_t x = 0; x < table.Width(); ++x) table.Row(y)[4 * x + 3] = static_cast<std::uint8_t>((x * 37 + y) % 256);
  const std::vector<std::uint8_t> translucent = BitmapEncoder::Encode(
      ImageFormat::Png, BitmapFrame{table.View(), BitmapPixelFormat::Bgra8, BitmapAlphaMode::Straight});
  const ImageWrapperRGB reader;
  EXPECT_EQ(Bytes(Decoded(reader.MakePng(translucent))), Bytes(Decoded(reader.MakePng(opaque))));
}

TEST(MakePngTest, AnythingButATablePngIsAFormatError) {
  const std::vector<std::uint8_t> good = EffectFile("identity");
  std::vector<std::uint8_t> truncated(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2));
  std::vector<std::uint8_t> tooLarge = good;
  // Zeros after a complete table PNG, up to one byte past the limit, so this case rests on the
  // file size.
  tooLarge.resize(ImageWrapperRGB::MaxFileSize + 1, 0);
  // 512 × 512 has as many pixels as 64 × 4096, 262,144, so a check of the count alone would let it
  // through. The photo has the right dimensions and is refused for being a JPEG.
  const PixelBuffer shortTable(64, 4095), square(512, 512), photo(64, 4096);
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"a truncated PNG", truncated},
      {"64 × 4095", LumivaTools::EncodeTable(shortTable)},
      {"512 × 512", LumivaTools::EncodeTable(square)},
      {"a JPEG", BitmapEncoder::Encode(ImageFormat::Jpeg, BitmapFrame{photo.View()})},
      {"above 16 MiB", tooLarge},
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(ImageWrapperRGB().MakePng(c.bytes), Platform::Runtime::FormatException);
  }
}

// What the application does with an effect file: its table, decoded with alpha ignored, recolours
// a picture through the engine's LUT effect.
TEST(MakePngTest, TheTableRecoloursAPictureThroughTheEngine) {
  const PixelBuffer table = Decoded(ImageWrapperRGB().MakePng(EffectFile("warm")));
  ASSERT_EQ(table.Size(), 1'048'576u);
  const auto tableBitmap = Platform::Graphics::Bitmap::Create({64, 4096}, table.Bytes(), 256);
  const auto effect = Inkora::Testing::EffectOn(Inkora::LutEffect::Definition(), Platform::Graphics::Testing::Scene({96, 64}));
  effect->SetInput(1, tableBitmap);
  EXPECT_TRUE(Platform::Graphics::Testing::MatchesGolden(*Inkora::Testing::Rendered(*effect, {0, 0, 96, 64}), "lut-warm", 1));
}

// The effect manager reads up to 15 tables at once.
TEST(MakePngTest, FifteenThreadsGetWhatOneThreadGets) {
  const auto& tables = LumivaTools::Tables();
  // The results vector gets its size up front: each thread assigns its own element, and no growth
  // moves the storage under the others.
  std::vector<std::vector<std::uint8_t>> files, alone, together(15);
  for (std::size_t i = 0; i < 15; ++i) {
    PixelBuffer table = LumivaTools::MakeTable(tables[i % tables.size()].function);
    table.Row(0)[0] = static_cast<std::uint8_t>(i);  // fifteen different tables
    files.push_back(LumivaTools::EncodeTable(table));
    alone.push_back(ImageWrapperRGB().MakePng(files.back()));
  }
  std::vector<std::thread> threads;
  // The index is captured by value because the loop goes on changing it while the threads run.
  for (std::size_t i = 0; i < 15; ++i)
    threads.emplace_back([&, i] { together[i] = ImageWrapperRGB().MakePng(files[i]); });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(together, alone);
}
