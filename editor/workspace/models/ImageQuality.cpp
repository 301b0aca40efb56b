/*
 * Scales an output size by area and compares it with a pixel limit; CalculateSize writes the
 * CurrentSize that the other methods read.
 */
#include "editor/workspace/models/ImageQuality.h"

#include <cmath>
#include <cstdint>

#include "platform/runtime/CheckedTruncate.h"

namespace LumivaPro::Models {

namespace {

constexpr float kImageQualityPixelLimit = 4194304.0f;

}  // namespace

bool ImageQuality::IsBigger() const {
  // The fraction is dropped before comparing, so 2048 x 2048, exactly 4194304, is not bigger.
  const float area = CurrentSize.Width * CurrentSize.Height;
  // An area beyond every integer is bigger; a NaN one (a NaN size) is not.
  const std::int64_t fallback = area > 0 ? INT64_MAX : 0;
  return Platform::Runtime::CheckedTruncate<std::int64_t>(area, fallback) > static_cast<std::int64_t>(kImageQualityPixelLimit);
}

float ImageQuality::CalculateMaxFreePrecent() const {
  return kImageQualityPixelLimit * 100.0f / (CurrentSize.Width * CurrentSize.Height);
}

void ImageQuality::CalculateSize(float percentage) {
  if (SourceSize.Width == 0 || SourceSize.Height == 0) {
    CurrentSize = CanvasSize();
    return;
  }
  // The percentage is of area, so each side scales by its root: 25 percent of 4000 x 2000 gives
  // height 0.5 * 2000 = 1000, then width 2 * 1000 = 2000.
  CurrentSize.Height = std::sqrt(percentage / 100.0f) * SourceSize.Height;
  CurrentSize.Width = SourceSize.Width / SourceSize.Height * CurrentSize.Height;
}

std::string ImageQuality::ToString() const {
  using Platform::Runtime::CheckedTruncate;
  return std::to_string(CheckedTruncate<std::int64_t>(CurrentSize.Width, 0)) + " x " +
         std::to_string(CheckedTruncate<std::int64_t>(CurrentSize.Height, 0));
}

}  // namespace LumivaPro::Models
