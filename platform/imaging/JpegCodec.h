#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/imaging/BitmapFrame.h"
#include "platform/imaging/CodecTypes.h"
#include "platform/imaging/EncoderOptions.h"

// JPEG through libjpeg-turbo. Not for use outside the imaging module.
namespace Platform::Imaging::Detail {

// The side limit of the JPEG format.
inline constexpr std::uint32_t JpegMaxSide = 65'500;

ImageInfo ReadJpegInfo(std::span<const std::uint8_t> encoded);
// The size DecodeJpeg delivers at scale eighths / 8 (eighths 1, 2, 4 or 8).
ImageInfo ScaledJpegSize(const ImageInfo& full, int eighths);
// Opaque BGRA at scale eighths / 8 into a target of the size ScaledJpegSize reports.
void DecodeJpeg(std::span<const std::uint8_t> encoded, int eighths, const PixelView& target);
std::vector<std::uint8_t> EncodeJpeg(const BitmapFrame& frame, const EncoderOptions& options);

}  // namespace Platform::Imaging::Detail
