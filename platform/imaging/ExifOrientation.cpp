/*
 * Finds the orientation in an EXIF block and rearranges pixels to match it. ReadExifOrientation
 * strips the six-byte header, lets TiffReader settle the byte order, then walks the entries of the
 * first directory. Each failure on that path yields 1, which Orient treats as nothing to do.
 * Orient otherwise fills a new buffer, asking for each target pixel where it lies in the stored
 * one.
 */
#include "platform/imaging/ExifOrientation.h"

#include <cstring>
#include <utility>

namespace Platform::Imaging::Detail {

namespace {

constexpr std::uint16_t OrientationTag = 274;
constexpr std::uint16_t ShortType = 3;

// Reads the TIFF structure with every offset checked against its end.
class TiffReader {
 public:
  explicit TiffReader(std::span<const std::uint8_t> tiff) : tiff_(tiff) {}

  // Must succeed before any other read means anything, since it sets the order U16 and U32 use.
  // The 42 is read in the order just found, which confirms it.
  bool ReadByteOrder() {
    if (tiff_.size() < 8) return false;
    if (tiff_[0] == 'I' && tiff_[1] == 'I')
      little_ = true;
    else if (tiff_[0] == 'M' && tiff_[1] == 'M')
      little_ = false;
    else
      return false;
    std::uint16_t magic = 0;
    return U16(2, magic) && magic == 42;
  }

  bool U16(std::size_t at, std::uint16_t& value) const {
    // Subtracting only after the first test keeps the size from wrapping below zero, and no sum
    // with a huge offset from the file is formed.
    if (at > tiff_.size() || tiff_.size() - at < 2) return false;
    value = little_ ? static_cast<std::uint16_t>(tiff_[at] | tiff_[at + 1] << 8)
                    : static_cast<std::uint16_t>(tiff_[at] << 8 | tiff_[at + 1]);
    return true;
  }

  bool U32(std::size_t at, std::uint32_t& value) const {
    std::uint16_t a = 0, b = 0;
    if (!U16(at, a) || !U16(at + 2, b)) return false;
    value = little_ ? (std::uint32_t{b} << 16 | a) : (std::uint32_t{a} << 16 | b);
    return true;
  }

 private:
  std::span<const std::uint8_t> tiff_;
  bool little_ = true;
};

}  // namespace

Orientation ReadExifOrientation(std::span<const std::uint8_t> app1) {
  static constexpr std::uint8_t Header[6] = {'E', 'x', 'i', 'f', 0, 0};
  if (app1.size() < sizeof Header || std::memcmp(app1.data(), Header, sizeof Header) != 0) return 1;
  TiffReader tiff(app1.subspan(sizeof Header));
  std::uint32_t directory = 0;
  std::uint16_t entries = 0;
  if (!tiff.ReadByteOrder() || !tiff.U32(4, directory) || !tiff.U16(directory, entries)) return 1;
  for (std::uint32_t i = 0; i < entries; ++i) {
    // A two-byte entry count precedes the 12-byte entries: with the directory at 8, entry 1 starts
    // at 8 + 2 + 12 = 22.
    const std::size_t entry = std::size_t{directory} + 2 + std::size_t{i} * 12;
    std::uint16_t tag = 0, type = 0, value = 0;
    std::uint32_t count = 0;
    if (!tiff.U16(entry, tag)) return 1;
    if (tag != OrientationTag) continue;
    // A single SHORT sits in the first two bytes of the entry's value field in either byte order,
    // so U16 at offset 8 reads it without following an offset.
    if (!tiff.U16(entry + 2, type) || !tiff.U32(entry + 4, count) || !tiff.U16(entry + 8, value)) return 1;
    if (type != ShortType || count != 1 || value < 1 || value > 8) return 1;
    return value;
  }
  return 1;
}

PixelBuffer Orient(PixelBuffer stored, Orientation orientation) {
  if (orientation < 2 || orientation > 8) return stored;
  const std::uint32_t w = stored.Width(), h = stored.Height();
  const bool swap = SwapsSides(orientation);
  PixelBuffer shown = PixelBuffer::Uninitialized(swap ? h : w, swap ? w : h);
  // For each shown pixel, the stored pixel it comes from.
  auto source = [&](std::uint32_t x, std::uint32_t y) -> std::pair<std::uint32_t, std::uint32_t> {
    // Case 6 with a stored 4 x 3 picture: shown is 3 x 4, and its pixel (0, 0) comes from stored
    // (0, 2), the bottom left corner, which makes a clockwise quarter turn.
    switch (orientation) {
      case 2: return {w - 1 - x, y};
      case 3: return {w - 1 - x, h - 1 - y};
      case 4: return {x, h - 1 - y};
      case 5: return {y, x};
      case 6: return {y, h - 1 - x};
      case 7: return {w - 1 - y, h - 1 - x};
      default: return {w - 1 - y, x};
    }
  };
  for (std::uint32_t y = 0; y < shown.Height(); ++y) {
    std::uint8_t* row = shown.Row(y);
    for (std::uint32_t x = 0; x < shown.Width(); ++x) {
      const auto [sx, sy] = source(x, y);
      std::memcpy(row + 4 * x, stored.Row(sy) + 4 * sx, 4);
    }
  }
  return shown;
}

}  // namespace Platform::Imaging::Detail
