#pragma once

#include <cstdint>
#include <span>

#include "platform/imaging/BitmapFrame.h"
#include "platform/imaging/CodecTypes.h"

// BMP: read only, by our own reader. Every header field and offset is checked against the data
// before a row is read, so a crafted file fails with a FormatException instead of reading past
// its end. Not for use outside the imaging module.
namespace Platform::Imaging::Detail {

ImageInfo ReadBmpInfo(std::span<const std::uint8_t> encoded);
// BGRA into a target of the size ReadBmpInfo reported. Pixels an RLE file skips stay transparent.
void DecodeBmp(std::span<const std::uint8_t> encoded, const PixelView& target,
               BitmapAlphaMode alphaMode = BitmapAlphaMode::Premultiplied);

}  // namespace Platform::Imaging::Detail
