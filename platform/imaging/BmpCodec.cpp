/*
 * Reads BMP data from memory into BGRA rows. ParseBmpHeader turns the headers, masks and palette
 * into a BmpHeader or throws, and both public functions start from it, so the size reported and
 * the size decoded agree. DecodeBmpRows handles uncompressed and masked pixels and relies on the
 * parser having proved that the rows lie within the data. DecodeBmpRle handles compressed pixels,
 * whose length shows only while decoding, so it checks the data as it goes.
 */
#include "platform/imaging/BmpCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>

#include "platform/imaging/ImageLimits.h"
#include "platform/imaging/PixelConversion.h"
#include "platform/runtime/Exceptions.h"

namespace Platform::Imaging::Detail {

namespace {

constexpr std::size_t kBmpFileHeaderSize = 14;

// The values are the codes stored in the file. The header field is cast straight to this type, so
// an unlisted value can occur until ParseBmpHeader tests the pair of depth and compression.
enum class BmpCompression : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };

[[noreturn]] void BmpFail(const std::string& what) { throw Runtime::FormatException("The BMP image " + what + "."); }

// Little-endian, put together byte by byte, so neither alignment nor the machine's byte order
// matters. Neither this nor BmpU32 checks bounds; callers do so first.
std::uint16_t BmpU16(std::span<const std::uint8_t> data, std::size_t at) {
  return static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8));
}
std::uint32_t BmpU32(std::span<const std::uint8_t> data, std::size_t at) {
  return std::uint32_t{data[at]} | (std::uint32_t{data[at + 1]} << 8) | (std::uint32_t{data[at + 2]} << 16) |
         (std::uint32_t{data[at + 3]} << 24);
}

// One channel's mask: where it sits and how to widen it to 8 bits.
struct BmpChannel {
  // Zero means the channel is absent: Read then returns 0 before it could divide by a Max of 0.
  std::uint32_t Mask = 0;
  int Shift = 0;
  std::uint32_t Max = 0;

  explicit BmpChannel(std::uint32_t mask = 0) : Mask(mask) {
    if (!mask) return;
    Shift = std::countr_zero(mask);
    Max = mask >> Shift;
  }
  // With mask 0x7C00, Shift is 10 and Max 31: pixel 0x4000 gives 16, and 16 * 255 / 31 = 131,
  // while the highest value, 31, gives exactly 255. The product is taken in 64 bits because a mask
  // may be up to 32 bits wide.
  std::uint8_t Read(std::uint32_t pixel) const {
    if (!Mask) return 0;
    // A mask with holes is read as the span it covers; still within 0..255.
    return static_cast<std::uint8_t>(std::uint64_t{(pixel & Mask) >> Shift} * 255 / Max);
  }
};

// Everything the headers say, checked against the data.
struct BmpHeader {
  ImageInfo Info;
  bool TopDown = false;
  int BitCount = 0;
  BmpCompression Compression = BmpCompression::Rgb;
  std::array<BmpChannel, 4> Channels;  // red, green, blue, alpha
  bool HasAlpha = false;
  // Opaque BGRA entries; indices past the stored palette read as opaque black.
  std::array<std::array<std::uint8_t, 4>, 256> Palette{};
  std::size_t PixelOffset = 0;
  // The end of the last row, or for RLE the end of the data.
  std::size_t PixelEnd = 0;
  std::size_t RowBytes = 0;
};

BmpHeader ParseBmpHeader(std::span<const std::uint8_t> data) {
  // These 18 bytes reach just far enough to read the information header's own size, on which the
  // next length check rests.
  if (data.size() < kBmpFileHeaderSize + 4) BmpFail("is truncated (" + std::to_string(data.size()) + " bytes)");
  if (data[0] != 'B' || data[1] != 'M') BmpFail("has no BMP signature");
  BmpHeader header;
  header.PixelOffset = BmpU32(data, 10);
  const std::uint32_t infoSize = BmpU32(data, kBmpFileHeaderSize);
  // The 12-byte header has unsigned 16-bit sides and 3-byte palette entries. It has no
  // compression, resolution or colour count, so those keep their defaults.
  const bool core = infoSize == 12;
  if (!core && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124)
    BmpFail("has an information header of an unknown size (" + std::to_string(infoSize) + " bytes)");
  if (data.size() < kBmpFileHeaderSize + infoSize) BmpFail("header is cut short");
  const std::size_t h = kBmpFileHeaderSize;
  // 64 bits, so that negating the lowest 32-bit height, -2^31, cannot overflow.
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint16_t planes = 0;
  std::uint32_t colorsUsed = 0;
  if (core) {
    width = BmpU16(data, h + 4);
    height = BmpU16(data, h + 6);
    planes = BmpU16(data, h + 8);
    header.BitCount = BmpU16(data, h + 10);
  } else {
    width = static_cast<std::int32_t>(BmpU32(data, h + 4));
    height = static_cast<std::int32_t>(BmpU32(data, h + 8));
    planes = BmpU16(data, h + 12);
    header.BitCount = BmpU16(data, h + 14);
    header.Compression = static_cast<BmpCompression>(BmpU32(data, h + 16));
    const auto perMetreX = static_cast<std::int32_t>(BmpU32(data, h + 24));
    const auto perMetreY = static_cast<std::int32_t>(BmpU32(data, h + 28));
    // Both must be positive, or the default of 96 DPI stays. 3780 pixels a metre give 3780 *
    // 0.0254 = 96.012 DPI.
    if (perMetreX > 0 && perMetreY > 0) {
      header.Info.DpiX = perMetreX * MetresPerInch;
      header.Info.DpiY = perMetreY * MetresPerInch;
    }
    colorsUsed = BmpU32(data, h + 32);
  }
  if (planes != 1) BmpFail("has " + std::to_string(planes) + " planes; 1 is the only valid count");
  if (height < 0) {
    header.TopDown = true;
    height = -height;
  }
  if (width <= 0 || height <= 0)
    BmpFail("has no pixels (" + std::to_string(width) + " x " + std::to_string(height) + ")");
  const int bits = header.BitCount;
  const auto compression = header.Compression;
  // DecodeBmpRows counts on this: past the check, a depth above 8 is 16, 24 or 32, and masks come
  // only with 16 or 32.
  const bool valid = (compression == BmpCompression::Rgb && (bits == 1 || bits == 4 || bits == 8 || bits == 16 ||
                                                             bits == 24 || bits == 32)) ||
                     (compression == BmpCompression::Rle8 && bits == 8) ||
                     (compression == BmpCompression::Rle4 && bits == 4) ||
                     ((compression == BmpCompression::BitFields || compression == BmpCompression::AlphaBitFields) &&
                      (bits == 16 || bits == 32));
  if (!valid)
    BmpFail("uses " + std::to_string(bits) + " bits a pixel with compression " +
            std::to_string(static_cast<std::uint32_t>(compression)) + ", which is not a valid or supported pair");
  const bool rle = compression == BmpCompression::Rle8 || compression == BmpCompression::Rle4;
  if (rle && header.TopDown) BmpFail("is compressed but stored top-down, which the format does not allow");
  ImageLimits::Check(static_cast<std::uint32_t>(std::min<std::int64_t>(width, 0xFFFFFFFF)),
                     static_cast<std::uint32_t>(std::min<std::int64_t>(height, 0xFFFFFFFF)));
  header.Info.Width = static_cast<std::uint32_t>(width);
  header.Info.Height = static_cast<std::uint32_t>(height);

  // Masks: inside the larger headers, or right after a 40-byte one.
  std::size_t afterInfo = h + infoSize;
  if (compression == BmpCompression::BitFields || compression == BmpCompression::AlphaBitFields) {
    const std::size_t maskCount = compression == BmpCompression::AlphaBitFields ? 4 : 3;
    // One offset serves both layouts: byte 40 is the first mask field of a larger header and the
    // first byte after a 40-byte one.
    std::size_t masksAt = h + 40;
    if (infoSize == 40) {
      if (data.size() < afterInfo + 4 * maskCount) BmpFail("colour masks are cut short");
      afterInfo += 4 * maskCount;
    }
    // The second bound keeps a 52-byte header to its three masks: a fourth would end at byte 56,
    // past the header.
    for (std::size_t i = 0; i < maskCount && masksAt + 4 * i + 4 <= afterInfo; ++i)
      header.Channels[i] = BmpChannel(BmpU32(data, masksAt + 4 * i));
    // Headers of 56 bytes or more have an alpha field even when the compression names only three
    // masks.
    if (maskCount == 3 && infoSize >= 56) header.Channels[3] = BmpChannel(BmpU32(data, masksAt + 12));
  } else if (bits == 16) {
    // Without masks, 16-bit pixels hold five bits a channel, and the top bit goes unread.
    header.Channels = {BmpChannel(0x7C00), BmpChannel(0x03E0), BmpChannel(0x001F), BmpChannel()};
  } else if (bits == 32) {
    // Plain 32-bit rows carry an unused fourth byte.
    header.Channels = {BmpChannel(0x00FF0000), BmpChannel(0x0000FF00), BmpChannel(0x000000FF), BmpChannel()};
  }
  header.HasAlpha = header.Channels[3].Mask != 0;

  // This also keeps the subtractions below from wrapping, since the offset lies between afterInfo
  // and the end of the data.
  if (header.PixelOffset < afterInfo || header.PixelOffset >= data.size())
    BmpFail("pixel data offset (" + std::to_string(header.PixelOffset) + ") lies outside the file");
  for (auto& entry : header.Palette) entry = {0, 0, 0, 255};
  if (bits <= 8) {
    const std::uint32_t most = 1u << bits;
    if (colorsUsed > most)
      BmpFail("claims " + std::to_string(colorsUsed) + " palette colours for " + std::to_string(bits) + " bits");
    // For example, a 1-bit image with a 40-byte header and pixels at 62 has afterInfo at 54, which
    // leaves 8 / 4 = 2 colours.
    const std::size_t entrySize = core ? 3 : 4;
    // Without a count the palette fills the space before the pixels, up to the depth's size.
    const std::size_t count =
        colorsUsed ? colorsUsed : std::min<std::size_t>(most, (header.PixelOffset - afterInfo) / entrySize);
    if (data.size() < afterInfo + count * entrySize) BmpFail("palette is cut short");
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = afterInfo + i * entrySize;
      header.Palette[i] = {data[at], data[at + 1], data[at + 2], 255};
    }
  }

  // Rows are padded to 4 bytes: three 24-bit pixels are 72 bits, (72 + 31) / 32 = 3 words, so 12
  // bytes.
  header.RowBytes = ((std::size_t{header.Info.Width} * static_cast<std::size_t>(bits) + 31) / 32) * 4;
  if (rle) {
    header.PixelEnd = data.size();
  } else {
    const std::uint64_t needed = std::uint64_t{header.RowBytes} * header.Info.Height;
    // Compared with what is left rather than added to the offset, so no sum can overflow.
    if (needed > data.size() - header.PixelOffset)
      BmpFail("is cut short: its rows need " + std::to_string(needed) + " bytes, " +
              std::to_string(data.size() - header.PixelOffset) + " are there");
    header.PixelEnd = header.PixelOffset + static_cast<std::size_t>(needed);
  }
  return header;
}

// Straight BGRA; a row with alpha is premultiplied whole once it is written.
void StoreBmpPixel(std::uint8_t* out, std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t a) {
  out[0] = b;
  out[1] = g;
  out[2] = r;
  out[3] = a;
}

void DecodeBmpRows(std::span<const std::uint8_t> data, const BmpHeader& header, const PixelView& target,
                   BitmapAlphaMode alphaMode) {
  const std::uint32_t width = header.Info.Width;
  const int bits = header.BitCount;
  // Only masked rows carry alpha; palette, 24-bit and RLE pixels are opaque.
  const bool alpha = header.HasAlpha && alphaMode != BitmapAlphaMode::Ignore;
  for (std::uint32_t row = 0; row < header.Info.Height; ++row) {
    const std::uint8_t* in = data.data() + header.PixelOffset + row * header.RowBytes;
    // Rows run from the bottom up unless the header says otherwise: of 10 rows, the first stored
    // lands in target row 9.
    std::uint8_t* out = target.Row(header.TopDown ? row : header.Info.Height - 1 - row);
    for (std::uint32_t x = 0; x < width; ++x, out += 4) {
      if (bits <= 8) {
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12: byte 1,
        // shifted by 8 - 4 - 4 = 0, which is the low half.
        const std::size_t bit = std::size_t{x} * static_cast<std::size_t>(bits);
        const int index = (in[bit / 8] >> (8 - bits - static_cast<int>(bit % 8))) & ((1 << bits) - 1);
        const auto& entry = header.Palette[static_cast<std::size_t>(index)];
        StoreBmpPixel(out, entry[0], entry[1], entry[2], 255);
      } else if (bits == 24) {
        StoreBmpPixel(out, in[x * 3], in[x * 3 + 1], in[x * 3 + 2], 255);
      } else {
        // BmpU16 and BmpU32 index from the start of the data, so the row pointer is turned back
        // into an offset.
        const auto rowAt = static_cast<std::size_t>(in - data.data());
        const std::uint32_t pixel = bits == 16 ? std::uint32_t{BmpU16(data, rowAt + x * 2)} : BmpU32(data, rowAt + x * 4);
        const auto& c = header.Channels;
        StoreBmpPixel(out, c[2].Read(pixel), c[1].Read(pixel), c[0].Read(pixel), alpha ? c[3].Read(pixel) : 255);
      }
    }
    // The pixel loop has left `out` at the end of the row, so it is moved back to the start.
    if (alpha && alphaMode == BitmapAlphaMode::Premultiplied) PremultiplyRow(out - std::size_t{width} * 4, width);
  }
}

void DecodeBmpRle(std::span<const std::uint8_t> data, const BmpHeader& header, const PixelView& target) {
  const std::uint32_t width = header.Info.Width;
  const std::uint32_t height = header.Info.Height;
  // The target may arrive uninitialized, as BitmapDecoder's does, and jumps, short lines or an
  // early end leave pixels unwritten.
  for (std::uint32_t y = 0; y < height; ++y) std::fill_n(target.Row(y), std::size_t{width} * 4, 0);
  const bool four = header.Compression == BmpCompression::Rle4;
  std::size_t at = header.PixelOffset;
  std::uint32_t x = 0;
  std::uint32_t y = 0;  // counted from the bottom
  // A position outside the picture is dropped, but x still advances.
  auto put = [&](int index) {
    if (x < width && y < height) {
      const auto& entry = header.Palette[static_cast<std::size_t>(index)];
      StoreBmpPixel(target.Row(height - 1 - y) + std::size_t{x} * 4, entry[0], entry[1], entry[2], 255);
    }
    ++x;
  };
  // `at` never passes PixelEnd, because each advance follows a need() for as many bytes; the
  // subtraction relies on that.
  auto need = [&](std::size_t bytes) {
    if (header.PixelEnd - at < bytes) BmpFail("compressed data is cut short");
  };
  // Filling the last line ends nothing by itself: an end-of-line code, a jump or the end code must
  // still follow, or need() fails.
  while (y < height) {
    need(2);
    const std::uint8_t count = data[at];
    const std::uint8_t value = data[at + 1];
    at += 2;
    // A count above 0 repeats the value. A count of 0 makes the value a code: 0 ends the line, 1
    // ends the picture, 2 jumps, and 3 or more announces that many literal pixels.
    if (count > 0) {
      // A run never writes past its row's end, so a huge count costs nothing.
      const std::uint32_t run = std::min<std::uint32_t>(count, x < width ? width - x : 0);
      // An RLE4 run alternates the two halves of its byte: count 5 with 0x3A gives 3, A, 3, A, 3.
      for (std::uint32_t i = 0; i < run; ++i) put(four ? (i % 2 ? value & 0x0F : value >> 4) : value);
      x += count - run;
    } else if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      return;
    } else if (value == 2) {
      need(2);
      // The jump goes right and up, since y counts from the bottom.
      x += data[at];
      y += data[at + 1];
      at += 2;
    } else {
      // Literals are padded to an even number of bytes: five 4-bit pixels take 3 bytes and one of
      // padding, and all 4 must be there.
      const std::size_t bytes = four ? (value + 1u) / 2 : value;
      need(bytes + bytes % 2);
      for (std::uint32_t i = 0; i < value; ++i)
        put(four ? (i % 2 ? data[at + i / 2] & 0x0F : data[at + i / 2] >> 4) : data[at + i]);
      at += bytes + bytes % 2;
    }
  }
}

}  // namespace

ImageInfo ReadBmpInfo(std::span<const std::uint8_t> encoded) { return ParseBmpHeader(encoded).Info; }

void DecodeBmp(std::span<const std::uint8_t> encoded, const PixelView& target, BitmapAlphaMode alphaMode) {
  const BmpHeader header = ParseBmpHeader(encoded);
  // Both decoders place rows and pixels by the header's size and do not look at the target's
  // again.
  if (target.Width != header.Info.Width || target.Height != header.Info.Height)
    throw Runtime::ArgumentException("The target's size differs from the BMP image's.", "target");
  if (header.Compression == BmpCompression::Rle8 || header.Compression == BmpCompression::Rle4)
    DecodeBmpRle(encoded, header, target);
  else
    DecodeBmpRows(encoded, header, target, alphaMode);
}

}  // namespace Platform::Imaging::Detail
