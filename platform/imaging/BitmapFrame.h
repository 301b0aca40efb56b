#pragma once

#include "platform/imaging/PixelBuffer.h"

namespace Platform::Imaging {

// Channel order of 32-bit pixels handed to an encoder.
enum class BitmapPixelFormat { Bgra8, Rgba8 };

// How the alpha bytes of pixels handed to an encoder are to be read.
enum class BitmapAlphaMode {
  Premultiplied,  // colour already multiplied by alpha
  Straight,       // colour independent of alpha
  Ignore,         // the alpha bytes carry nothing; every pixel is opaque
};

// One frame of raw pixels for an encoder: what the pixels are and how large they print.
struct BitmapFrame {
  ConstPixelView Pixels;
  BitmapPixelFormat PixelFormat = BitmapPixelFormat::Bgra8;
  BitmapAlphaMode AlphaMode = BitmapAlphaMode::Premultiplied;
  double DpiX = 96.0;
  double DpiY = 96.0;
};

}  // namespace Platform::Imaging
