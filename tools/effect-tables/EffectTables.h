#pragma once

// Colour tables in the effect-file layout: 64 × 4096 pixels, 64 tiles of 64 × 64 stacked
// vertically, the entry for grid colour (r, g, b) at x = r, y = 64 × b + g, grid point i standing
// for the channel value i × 255 / 63. Shared by the generator and the tests.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/imaging/BitmapEncoder.h"
#include "platform/imaging/PixelBuffer.h"

namespace LumivaTools {

// Straight channel values 0…255 in, the entry's red, green and blue out.
using TableFunction = std::array<double, 3> (*)(double r, double g, double b);

inline Platform::Imaging::PixelBuffer MakeTable(TableFunction function) {
  Platform::Imaging::PixelBuffer table(64, 4096);
  for (int b = 0; b < 64; ++b)
    for (int g = 0; g < 64; ++g) {
      std::uint8_t* row = table.Row(std::uint32_t(64 * b + g));
      for (int r = 0; r < 64; ++r) {
        const std::array<double, 3> rgb = function(r * 255.0 / 63, g * 255.0 / 63, b * 255.0 / 63);
        const auto level = [](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
        row[4 * r + 0] = level(rgb[2]);
        row[4 * r + 1] = level(rgb[1]);
        row[4 * r + 2] = level(rgb[0]);
        row[4 * r + 3] = 255;
      }
    }
  return table;
}

// A table as an encoder frame: effect files are 8-bit RGB PNGs.
inline Platform::Imaging::BitmapFrame TableFrame(const Platform::Imaging::PixelBuffer& table) {
  using namespace Platform::Imaging;
  return BitmapFrame{table.View(), BitmapPixelFormat::Bgra8, BitmapAlphaMode::Ignore};
}

inline std::vector<std::uint8_t> EncodeTable(const Platform::Imaging::PixelBuffer& table) {
  return Platform::Imaging::BitmapEncoder::Encode(Platform::Imaging::ImageFormat::Png, TableFrame(table));
}

struct NamedTable {
  std::string_view name;
  TableFunction function;
};

inline const std::vector<NamedTable>& Tables() {
  static const std::vector<NamedTable> tables = {
      {"identity", [](double r, double g, double b) { return std::array{r, g, b}; }},
      {"grey", [](double r, double g, double b) {
         const double y = 0.299 * r + 0.587 * g + 0.114 * b;
         return std::array{y, y, y};
       }},
      {"invert", [](double r, double g, double b) { return std::array{255 - r, 255 - g, 255 - b}; }},
      {"swap-red-blue", [](double r, double g, double b) { return std::array{b, g, r}; }},
      {"warm", [](double r, double g, double b) { return std::array{r * 0.9 + 28, g * 0.95 + 8, b * 0.85}; }},
      {"cool", [](double r, double g, double b) { return std::array{r * 0.85, g * 0.95 + 6, b * 0.9 + 26}; }},
      {"sepia", [](double r, double g, double b) {
         return std::array{0.393 * r + 0.769 * g + 0.189 * b, 0.349 * r + 0.686 * g + 0.168 * b,
                           0.272 * r + 0.534 * g + 0.131 * b};
       }},
      {"fade", [](double r, double g, double b) { return std::array{40 + r * 0.75, 40 + g * 0.75, 40 + b * 0.75}; }},
  };
  return tables;
}

}  // namespace LumivaTools
