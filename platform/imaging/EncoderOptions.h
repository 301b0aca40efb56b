#pragma once

#include <optional>

namespace Platform::Imaging {

// Which PNG row filters the encoder may choose from.
enum class PngFilter { None, Sub, Up, Average, Paeth, Adaptive };

// Settings an encoder is told; each one left empty keeps the encoder's default.
struct EncoderOptions {
  std::optional<int> JpegQuality = std::nullopt;                 // 1..100; libjpeg's default is 75
  std::optional<Imaging::PngFilter> PngFilter = std::nullopt;    // adapts per row by default
  // zlib's levels 0..9. The default is 4: several times faster than zlib's own default 6 on
  // filtered rows, with a photo's file within a tenth of that size.
  std::optional<int> PngCompressionLevel = std::nullopt;
};

}  // namespace Platform::Imaging
