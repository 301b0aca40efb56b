/*
 * Turns a size that Fits rejects into an exception whose message gives the size and both limits.
 */
#include "platform/imaging/ImageLimits.h"

#include <string>

#include "platform/runtime/Exceptions.h"

namespace Platform::Imaging {

void ImageLimits::Check(std::uint32_t width, std::uint32_t height) {
  // 20,000 x 20,000 passes the side limit but fails here, its 400,000,000 pixels exceeding
  // 268,435,456.
  if (Fits(width, height)) return;
  throw Runtime::NotSupportedException(
      "The image is " + std::to_string(width) + " x " + std::to_string(height) +
      " pixels; images are limited to " + std::to_string(MaxSide) + " pixels a side and " +
      std::to_string(MaxPixelCount) + " pixels in all.");
}

}  // namespace Platform::Imaging
