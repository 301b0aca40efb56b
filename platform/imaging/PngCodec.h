#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/imaging/BitmapFrame.h"
#include "platform/imaging/CodecTypes.h"
#include "platform/imaging/EncoderOptions.h"

// PNG through libpng. Not for use outside the imaging module.
namespace Platform::Imaging::Detail {

ImageInfo ReadPngInfo(std::span<const std::uint8_t> encoded);
// Premultiplied BGRA into a target of the size ReadPngInfo reported.
void DecodePng(std::span<const std::uint8_t> encoded, const PixelView& target);
std::vector<std::uint8_t> EncodePng(const BitmapFrame& frame, const EncoderOptions& options);

}  // namespace Platform::Imaging::Detail
