#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/imaging/BitmapFrame.h"
#include "platform/imaging/CodecTypes.h"
#include "platform/imaging/EncoderOptions.h"

// PNG: read through libpng, written by our own band encoder over zlib. Not for use outside the
// imaging module.
namespace Platform::Imaging::Detail {

ImageInfo ReadPngInfo(std::span<const std::uint8_t> encoded);
// BGRA into a target of the size ReadPngInfo reported: premultiplied, straight, or straight with
// every alpha byte 255 (Ignore).
void DecodePng(std::span<const std::uint8_t> encoded, const PixelView& target,
               BitmapAlphaMode alphaMode = BitmapAlphaMode::Premultiplied);
std::vector<std::uint8_t> EncodePng(const BitmapFrame& frame, const EncoderOptions& options);

}  // namespace Platform::Imaging::Detail
