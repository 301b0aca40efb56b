/*
 * Makes small test pictures in memory, encodes them, moves bytes to and from files and decodes
 * them again for comparison. Pixels are four bytes in blue, green, red, alpha order with
 * premultiplied colour throughout, and Encoded declares them to the encoder as such.
 * EncodedGradient chains Gradient and Encoded and keeps the result for the life of the program.
 */
#include "tests/support/Pictures.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string_view>
#include <tuple>

#include "platform/imaging/BitmapDecoder.h"
#include "platform/imaging/BitmapEncoder.h"

namespace Lumiva::Testing {

using namespace Platform::Imaging;

PixelBuffer Gradient(std::uint32_t width, std::uint32_t height, std::uint8_t alpha) {
  PixelBuffer picture(width, height);
  // Spreads value over 0 to alpha, so no colour exceeds alpha, as premultiplied pixels require.
  // With range 3 and alpha 128, the values 0, 1, 2 give 0, 63, 128. The max avoids dividing by
  // zero when the range is 1.
  auto scaled = [alpha](std::uint32_t value, std::uint32_t range) {
    return static_cast<std::uint8_t>(value * 255 / std::max(range - 1, 1u) * alpha / 255);
  };
  for (std::uint32_t y = 0; y < height; ++y) {
    std::uint8_t* row = picture.Row(y);
    for (std::uint32_t x = 0; x < width; ++x) {
      row[4 * x] = scaled(y, height);
      row[4 * x + 1] = static_cast<std::uint8_t>(alpha / 2);
      row[4 * x + 2] = scaled(x, width);
      row[4 * x + 3] = alpha;
    }
  }
  return picture;
}

PixelBuffer Filled(std::uint32_t width, std::uint32_t height, Pixel pixel) {
  PixelBuffer picture(width, height);
  auto bytes = picture.Bytes();
  // The pixel is copied as given, so the caller must have premultiplied its colours.
  for (std::size_t i = 0; i < bytes.size(); i += 4) std::copy(pixel.begin(), pixel.end(), bytes.begin() + i);
  return picture;
}

Pixel PixelAt(const PixelBuffer& picture, std::uint32_t x, std::uint32_t y) {
  const std::uint8_t* p = picture.Row(y) + 4 * x;
  return {p[0], p[1], p[2], p[3]};
}

std::vector<std::uint8_t> Encoded(const PixelBuffer& picture, ImageFormat format, double dpi) {
  BitmapFrame frame{picture.View(), BitmapPixelFormat::Bgra8, BitmapAlphaMode::Premultiplied, dpi, dpi};
  return BitmapEncoder::Encode(format, frame, {.PngFilter = PngFilter::None, .PngCompressionLevel = 1});
}

const std::vector<std::uint8_t>& EncodedGradient(std::uint32_t width, std::uint32_t height, ImageFormat format) {
  // Inserting into a map does not move its other entries, so references returned earlier stay
  // valid. The key leaves out alpha and resolution because both are at their defaults here.
  static std::map<std::tuple<std::uint32_t, std::uint32_t, ImageFormat>, std::vector<std::uint8_t>> made;
  auto key = std::make_tuple(width, height, format);
  auto found = made.find(key);
  if (found == made.end()) found = made.emplace(key, Encoded(Gradient(width, height), format)).first;
  return found->second;
}

void WriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the end of this statement, so the bytes are handed to the
  // system before the function returns.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  // A file that cannot be opened reads as an empty vector, not as an error.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Picture Decode(std::span<const std::uint8_t> bytes) {
  BitmapDecoder decoder = BitmapDecoder::Create(bytes);
  // Only the horizontal resolution is kept.
  return {decoder.Format(), decoder.PixelWidth(), decoder.PixelHeight(), decoder.DpiX(), decoder.GetPixels()};
}

Picture DecodeFile(const std::filesystem::path& path) { return Decode(ReadBytes(path)); }

bool EndsAsPicture(std::span<const std::uint8_t> bytes) {
  constexpr std::string_view PngEnd("IEND\xAE\x42\x60\x82", 8);
  constexpr std::string_view JpegEnd("\xFF\xD9", 2);
  auto endsWith = [&](std::string_view tail) {
    // The size is checked first, so the subtraction cannot go before the start. Bytes are compared
    // unsigned because char may be signed, and values such as 0xFF would then never match.
    return bytes.size() >= tail.size() &&
           std::equal(tail.begin(), tail.end(), bytes.end() - static_cast<std::ptrdiff_t>(tail.size()),
                      [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
  };
  return endsWith(PngEnd) || endsWith(JpegEnd);
}

}  // namespace Lumiva::Testing
