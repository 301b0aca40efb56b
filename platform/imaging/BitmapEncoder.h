#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <vector>

#include "platform/imaging/BitmapDecoder.h"
#include "platform/imaging/BitmapFrame.h"
#include "platform/imaging/BitmapTransform.h"
#include "platform/imaging/EncoderOptions.h"
#include "platform/imaging/ImageFormat.h"

namespace Platform::Imaging {

// Writes one frame of raw pixels as PNG or JPEG, in the container the caller names.
//
// PNG keeps alpha unless the frame's alpha mode is Ignore (then the file is opaque RGB);
// premultiplied pixels are stored straight, as PNG requires, and decode back to the same
// premultiplied bytes. JPEG has no alpha: the alpha bytes are dropped whatever the mode, so
// premultiplied pixels show as laid over black. The channel order is always taken from the
// frame's pixel format. The frame's DPI is written (pHYs, JFIF density); no other metadata.
// BMP is read only: asking for it raises NotSupportedException.
class BitmapEncoder {
 public:
  static std::vector<std::uint8_t> Encode(ImageFormat format, const BitmapFrame& frame,
                                          const EncoderOptions& options = {});
  static void Encode(std::ostream& stream, ImageFormat format, const BitmapFrame& frame,
                     const EncoderOptions& options = {});
  // Encodes first, then replaces the file through AtomicFile: a failure leaves the old file whole.
  static void EncodeToFile(const std::filesystem::path& path, ImageFormat format, const BitmapFrame& frame,
                           const EncoderOptions& options = {});

  // Decodes, scales to the transform's size and encodes once, in `format` or else the source's
  // container (PNG for a BMP source), at the source's DPI.
  static std::vector<std::uint8_t> Transcode(const BitmapDecoder& decoder, const BitmapTransform& transform,
                                             std::optional<ImageFormat> format = std::nullopt,
                                             const EncoderOptions& options = {});
};

}  // namespace Platform::Imaging
