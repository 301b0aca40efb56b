/*
 * Names an image container, either from a file name or from the leading bytes of the data.
 * DetectImageFormat tries the three readable signatures first, and treats data that ends inside
 * one of them as truncated. Only when none fits does it ask OtherContainer for a familiar name,
 * and failing that it quotes the first bytes through Hex. Every outcome but a full match is a
 * FormatException.
 */
#include "platform/imaging/ImageFormat.h"

#include <algorithm>
#include <string>

#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Hex.h"

namespace Platform::Imaging {

namespace {
bool StartsWith(std::span<const std::uint8_t> data, std::string_view prefix, std::size_t at = 0) {
  // The length test comes first, so the comparison cannot run past the end of short data.
  return data.size() >= at + prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

// Containers people commonly mistake for pictures we can open, so the error can name them.
std::string_view OtherContainer(std::span<const std::uint8_t> data) {
  using namespace std::string_view_literals;
  if (StartsWith(data, "GIF87a") || StartsWith(data, "GIF89a")) return "GIF";
  if (StartsWith(data, "RIFF") && StartsWith(data, "WEBP", 8)) return "WebP";
  // The sv suffix keeps the zero bytes. Converted from a plain literal, the text would end at its
  // first zero, and the ICO signature below would be empty and match everything.
  if (StartsWith(data, "II*\0"sv) || StartsWith(data, "MM\0*"sv)) return "TIFF";
  if (StartsWith(data, "\0\0\1\0"sv)) return "ICO";
  // The box type stands at offset 4, after a four-byte length, and the brand that tells AVIF apart
  // follows at 8.
  if (StartsWith(data, "ftyp", 4)) {
    if (StartsWith(data, "avif", 8) || StartsWith(data, "avis", 8)) return "AVIF";
    return "HEIF";
  }
  if (StartsWith(data, "\xFF\x0A") || StartsWith(data, "\0\0\0\x0CJXL "sv)) return "JPEG XL";
  if (StartsWith(data, "8BPS")) return "Photoshop (PSD)";
  if (StartsWith(data, "%PDF")) return "PDF";
  if (StartsWith(data, "qoif")) return "QOI";
  // Skips white space and the three bytes of a UTF-8 byte order mark before looking for markup. If
  // nothing else is left, rest is empty and neither test matches.
  auto text = std::find_if(data.begin(), data.end(), [](std::uint8_t b) {
    return b != ' ' && b != '\t' && b != '\r' && b != '\n' && b != 0xEF && b != 0xBB && b != 0xBF;
  });
  auto rest = data.subspan(static_cast<std::size_t>(text - data.begin()));
  if (StartsWith(rest, "<svg") || StartsWith(rest, "<?xml")) return "SVG or XML text";
  return {};
}

std::string Hex(std::span<const std::uint8_t> data) {
  std::string text;
  for (std::size_t i = 0; i < std::min<std::size_t>(data.size(), 8); ++i) {
    if (i) text += ' ';
    Runtime::Hex::AppendByte(text, data[i], Runtime::HexCase::Upper);
  }
  return text;
}
}  // namespace

std::string_view ToString(ImageFormat format) noexcept {
  switch (format) {
    case ImageFormat::Jpeg: return "JPEG";
    case ImageFormat::Bmp: return "BMP";
    case ImageFormat::Png: break;
  }
  return "PNG";
}

ImageFormat ImageFormatForFileName(const std::filesystem::path& fileName) {
  const std::string extension = Runtime::Ascii::ToLower(fileName.extension().string());
  return extension == ".jpg" || extension == ".jpeg" ? ImageFormat::Jpeg : ImageFormat::Png;
}

ImageFormat DetectImageFormat(std::span<const std::uint8_t> encoded) {
  // Has to come before the loop: an empty span would match a signature cut to zero bytes and be
  // reported as a truncated PNG.
  if (encoded.empty()) throw Runtime::FormatException("The image data is empty (0 bytes).");
  for (auto [format, signature] : {std::pair{ImageFormat::Png, std::string_view("\x89PNG\r\n\x1A\n")},
                                   std::pair{ImageFormat::Jpeg, std::string_view("\xFF\xD8\xFF")},
                                   std::pair{ImageFormat::Bmp, std::string_view("BM")}}) {
    if (StartsWith(encoded, signature)) return format;
    // Cuts the signature to the data's length: the two bytes FF D8 match the start of JPEG's three
    // and count as truncated. For longer data substr returns the whole signature, which has just
    // failed.
    if (StartsWith(encoded, signature.substr(0, encoded.size())))
      throw Runtime::FormatException("The " + std::string(ToString(format)) + " image is truncated (" +
                                     std::to_string(encoded.size()) + " bytes).");
  }
  std::string_view other = OtherContainer(encoded);
  if (!other.empty())
    throw Runtime::FormatException("The image data is " + std::string(other) +
                                   "; only PNG, JPEG and BMP images can be read.");
  throw Runtime::FormatException("The data is not a PNG, JPEG or BMP image (it begins " + Hex(encoded) + ").");
}

}  // namespace Platform::Imaging
