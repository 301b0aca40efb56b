#pragma once

#include <cstdint>
#include <span>

#include "platform/imaging/PixelBuffer.h"

// The orientation a camera records (EXIF tag 274). Not for use outside the imaging module.
namespace Platform::Imaging::Detail {

// 1 is as stored; 2…8 mirror and turn it. 5…8 swap width and height.
using Orientation = int;

// The orientation in the body of a JPEG APP1 segment ("Exif\0\0" and a TIFF header). Anything
// missing, damaged or out of range reads as 1: the picture as stored.
Orientation ReadExifOrientation(std::span<const std::uint8_t> app1);

inline bool SwapsSides(Orientation orientation) { return orientation >= 5 && orientation <= 8; }

// The stored pixels as they are to be shown.
PixelBuffer Orient(PixelBuffer stored, Orientation orientation);

}  // namespace Platform::Imaging::Detail
