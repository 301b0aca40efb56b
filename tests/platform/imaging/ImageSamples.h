#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

#include "platform/imaging/PixelBuffer.h"

namespace Lumiva::Testing {

using Bgra = std::array<std::uint8_t, 4>;

Platform::Imaging::PixelBuffer Solid(std::uint32_t width, std::uint32_t height, Bgra pixel);
// Pixels from a function of (x, y), in premultiplied BGRA.
Platform::Imaging::PixelBuffer Generate(std::uint32_t width, std::uint32_t height,
                                        const std::function<Bgra(std::uint32_t, std::uint32_t)>& pixel);
// Opaque black and white one-pixel squares.
Platform::Imaging::PixelBuffer Checkerboard(std::uint32_t width, std::uint32_t height);

Bgra PixelAt(const Platform::Imaging::PixelBuffer& image, std::uint32_t x, std::uint32_t y);
// The largest difference of any channel of any pixel; the images must have one size.
int LargestDifference(const Platform::Imaging::PixelBuffer& a, const Platform::Imaging::PixelBuffer& b);

// Files written with libpng and libjpeg directly, so the decoder is tested against data our own
// encoder cannot produce. Rows are packed as the format's pixel layout says.
struct PngLayout {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  int ColorType = 0;  // PNG_COLOR_TYPE_*
  int BitDepth = 8;
  bool Interlaced = false;
  std::vector<std::array<std::uint8_t, 3>> Palette;
  std::vector<std::uint8_t> PaletteAlpha;  // tRNS for a palette image
  std::vector<std::vector<std::uint8_t>> Rows;
};
std::vector<std::uint8_t> WritePngDirectly(const PngLayout& layout);

enum class JpegCoding { Baseline, Progressive };
// components 1 (grey), 3 (RGB) or 4 (CMYK, stored inverted the way Adobe writes it); with an ICC
// profile when one is given.
std::vector<std::uint8_t> WriteJpegDirectly(std::uint32_t width, std::uint32_t height, int components,
                                            std::span<const std::uint8_t> samples,
                                            JpegCoding coding = JpegCoding::Baseline,
                                            std::span<const std::uint8_t> icc = {});

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace Lumiva::Testing
