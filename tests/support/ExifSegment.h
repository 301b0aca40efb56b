/*
 * Builds EXIF data in memory, so tests can give a JPEG an orientation without a sample file.
 * ExifOrientationTiff makes the TIFF block in either byte order, and WithExif wraps such a block
 * in a segment and splices it into an image.
 */
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace Lumiva::Testing {

// The JPEG with an APP1 segment holding `tiff` after the EXIF header.
inline std::vector<std::uint8_t> WithExif(std::vector<std::uint8_t> jpeg, const std::vector<std::uint8_t>& tiff) {
  // The length counts its own 2 bytes and the 6 of the EXIF header, but not the marker. The
  // 38-byte block made below gives 46, stored high byte first as 00 2E.
  const std::size_t length = 2 + 6 + tiff.size();
  std::vector<std::uint8_t> segment{0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length),
                                    'E', 'x', 'i', 'f', 0, 0};
  segment.insert(segment.end(), tiff.begin(), tiff.end());
  // The segment goes right behind the 2-byte start-of-image marker, so `jpeg` must hold at least
  // those 2 bytes.
  jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
  return jpeg;
}

// A TIFF header and one directory: a short tag before the orientation, then the orientation.
inline std::vector<std::uint8_t> ExifOrientationTiff(std::uint16_t value, bool bigEndian = false) {
  auto u16 = [&](std::uint16_t v) {
    return bigEndian ? std::vector<std::uint8_t>{static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)}
                     : std::vector<std::uint8_t>{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
  };
  // The last four bytes are the directory's offset, 8, which is just past this header.
  std::vector<std::uint8_t> tiff = bigEndian ? std::vector<std::uint8_t>{'M', 'M', 0, 42, 0, 0, 0, 8}
                                             : std::vector<std::uint8_t>{'I', 'I', 42, 0, 8, 0, 0, 0};
  auto add = [&](const std::vector<std::uint8_t>& bytes) { tiff.insert(tiff.end(), bytes.begin(), bytes.end()); };
  add(u16(2));
  for (auto [tag, v] : {std::pair<std::uint16_t, std::uint16_t>{0x010F, 7}, {0x0112, value}}) {
    add(u16(tag));
    // Type 3 is a 16-bit value. It fills the first half of the entry's 4-byte value field, in both
    // byte orders, and two zero bytes pad the rest.
    add(u16(3));
    add(bigEndian ? std::vector<std::uint8_t>{0, 0, 0, 1} : std::vector<std::uint8_t>{1, 0, 0, 0});
    add(u16(v));
    add({0, 0});
  }
  // A next-directory offset of zero ends the chain.
  add({0, 0, 0, 0});
  return tiff;
}

}  // namespace Lumiva::Testing
