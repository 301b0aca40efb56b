/*
 * Covers the two ways to arrive at an image format: from a file name when writing, and from the
 * leading bytes when reading. The name lookup always has an answer and falls back to PNG.
 * Detection throws FormatException for data it does not accept, and the tests check that the
 * message tells what was found.
 */
#include "platform/imaging/ImageFormat.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/Exceptions.h"

using namespace Platform::Imaging;
using Platform::Runtime::FormatException;

namespace {
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }
}  // namespace

TEST(ImageFormatTest, WritersPickJpegOnlyForJpgAndJpegInAnyCase) {
  // Only the last extension of the final path component counts: the dot in the directory b.c is
  // ignored, photo.jpg.tmp is no JPEG, and a bare jpg has no extension.
  const std::pair<const char*, ImageFormat> cases[] = {
      {"photo.jpg", ImageFormat::Jpeg},  {"photo.JPG", ImageFormat::Jpeg},
      {"photo.Jpeg", ImageFormat::Jpeg}, {"/a/b.c/photo.jPeG", ImageFormat::Jpeg},
      {"photo.png", ImageFormat::Png},   {"photo.PNG", ImageFormat::Png},
      {"photo.jpe", ImageFormat::Png},   {"photo.jpg.tmp", ImageFormat::Png},
      {"photo", ImageFormat::Png},       {"jpg", ImageFormat::Png},
      {"", ImageFormat::Png},
  };
  for (auto [name, expected] : cases) EXPECT_EQ(ImageFormatForFileName(name), expected) << name;
}

TEST(ImageFormatTest, SignaturesTellPngJpegAndBmp) {
  EXPECT_EQ(DetectImageFormat(Bytes("\x89PNG\r\n\x1A\n and more")), ImageFormat::Png);
  EXPECT_EQ(DetectImageFormat(Bytes("\xFF\xD8\xFF\xE0 and more")), ImageFormat::Jpeg);
  EXPECT_EQ(ToString(ImageFormat::Png), "PNG");
  EXPECT_EQ(ToString(ImageFormat::Jpeg), "JPEG");
  EXPECT_EQ(DetectImageFormat(Bytes("BM\x36\x00\x00\x00")), ImageFormat::Bmp);
}

TEST(ImageFormatTest, AnythingElseIsAFormatErrorThatSaysWhatWasFound) {
  using namespace std::string_literals;
  // The s suffix keeps zero bytes, which would otherwise end the string. The literals before ftyp
  // are split because f is a hex digit and would be drawn into the escape \x18. Unknown data is
  // reported by its first eight bytes.
  const std::pair<std::string, std::string> cases[] = {
      {""s, "empty"},
      {"GIF89a\x01\x00"s, "GIF"},
      {"GIF87a"s, "GIF"},
      {"RIFF\x10\x00\x00\x00WEBPVP8 "s, "WebP"},
      {"II*\0\x08\0\0\0"s, "TIFF"},
      {"\0\0\0\x18" "ftypheic"s, "HEIF"},
      {"\0\0\0\x1C" "ftypavif"s, "AVIF"},
      {"\xEF\xBB\xBF  <svg xmlns=\"\"/>"s, "SVG"},
      {"\x89PNG"s, "PNG image is truncated"},
      {"\xFF\xD8"s, "JPEG image is truncated"},
      {"<html><body>"s, "begins 3C 68 74 6D 6C 3E 3C 62"},
  };
  for (const auto& [data, words] : cases) {
    try {
      DetectImageFormat(Bytes(data));
      ADD_FAILURE() << "accepted " << words;
    } catch (const FormatException& error) {
      EXPECT_NE(std::string(error.what()).find(words), std::string::npos) << error.what();
    }
  }
}
