#pragma once

#include <optional>

namespace Platform::Imaging {

// Which PNG row filters the encoder may choose from.
enum class PngFilter { None, Sub, Up, Average, Paeth, Adaptive };

// Settings an encoder is told; each one left empty keeps the codec library's default.
struct EncoderOptions {
  std::optional<int> JpegQuality = std::nullopt;                 // 1..100; libjpeg's default is 75
  std::optional<Imaging::PngFilter> PngFilter = std::nullopt;    // libpng's default adapts per row
  std::optional<int> PngCompressionLevel = std::nullopt;         // 0..9; zlib's default is 6
};

}  // namespace Platform::Imaging
