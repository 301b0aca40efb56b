#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/imaging/ImageFormat.h"
#include "platform/imaging/PixelBuffer.h"

namespace Lumiva::Testing {

// Premultiplied blue, green, red, alpha.
using Pixel = std::array<std::uint8_t, 4>;

// Colour that changes across the picture, the same alpha everywhere (premultiplied).
Platform::Imaging::PixelBuffer Gradient(std::uint32_t width, std::uint32_t height, std::uint8_t alpha = 255);
Platform::Imaging::PixelBuffer Filled(std::uint32_t width, std::uint32_t height, Pixel pixel);
Pixel PixelAt(const Platform::Imaging::PixelBuffer& picture, std::uint32_t x, std::uint32_t y);

// Encoded with the codec's fastest settings at 96 DPI.
std::vector<std::uint8_t> Encoded(const Platform::Imaging::PixelBuffer& picture, Platform::Imaging::ImageFormat format,
                                  double dpi = 96.0);
// A gradient picture encoded, made once per size and container: large pictures are slow to make.
const std::vector<std::uint8_t>& EncodedGradient(std::uint32_t width, std::uint32_t height,
                                                 Platform::Imaging::ImageFormat format);

// Writes the whole file, making its folders first.
void WriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);

struct Picture {
  Platform::Imaging::ImageFormat Format = Platform::Imaging::ImageFormat::Png;
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  double Dpi = 0;
  Platform::Imaging::PixelBuffer Pixels;
};
Picture Decode(std::span<const std::uint8_t> bytes);
Picture DecodeFile(const std::filesystem::path& path);

// True when the bytes end where a PNG (IEND chunk) or a JPEG (EOI marker) ends: nothing of an
// older, longer content follows.
bool EndsAsPicture(std::span<const std::uint8_t> bytes);

}  // namespace Lumiva::Testing
