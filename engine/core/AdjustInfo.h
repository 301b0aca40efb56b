#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/detail/SameBits.h"
#include "platform/runtime/Object.h"

namespace Inkora {

class XUImage;

// The thirteen colour adjustments of a layer, all 0 (no change) at first, plus an image carried
// along. Values are neither clamped nor validated. Every setter that changes a value bumps
// Version() so that a layer never reuses output built from older values; an equal one does not.
class AdjustInfo final : public Platform::Runtime::Object {
 public:
  AdjustInfo() = default;
  explicit AdjustInfo(const AdjustInfo& cpy) : Platform::Runtime::Object() { Copy(cpy); }
  AdjustInfo& operator=(const AdjustInfo&) = delete;

  // Takes every value and the source image of `cpy`; returns this record.
  AdjustInfo& Copy(const AdjustInfo& cpy);

#define INKORA_ADJUST_VALUE(Name, field) \
  float Name() const { return field; }   \
  void Name(float value) {               \
    if (SameBits(field, value)) return; \
    field = value;                       \
    ++version_;                          \
  }
  INKORA_ADJUST_VALUE(ContrastValue, contrast_)
  INKORA_ADJUST_VALUE(BrightnessValue, brightness_)
  INKORA_ADJUST_VALUE(HueValue, hue_)
  INKORA_ADJUST_VALUE(SaturationValue, saturation_)
  INKORA_ADJUST_VALUE(ShadowValue, shadow_)
  INKORA_ADJUST_VALUE(HighlightValue, highlight_)
  INKORA_ADJUST_VALUE(TemperatureValue, temperature_)
  INKORA_ADJUST_VALUE(TintValue, tint_)
  INKORA_ADJUST_VALUE(SharpenValue, sharpen_)
  INKORA_ADJUST_VALUE(BlurValue, blur_)
  INKORA_ADJUST_VALUE(VignetteValue, vignette_)
  INKORA_ADJUST_VALUE(ColorizeValue, colorize_)
  INKORA_ADJUST_VALUE(GrayValue, gray_)
#undef INKORA_ADJUST_VALUE

  const std::shared_ptr<XUImage>& SourceImage() const { return sourceImage_; }
  void SourceImage(std::shared_ptr<XUImage> value) {
    if (sourceImage_ == value) return;
    sourceImage_ = std::move(value);
    ++version_;
  }

  std::uint64_t Version() const { return version_; }

 private:
  float contrast_ = 0, brightness_ = 0, hue_ = 0, saturation_ = 0, shadow_ = 0, highlight_ = 0;
  float temperature_ = 0, tint_ = 0, sharpen_ = 0, blur_ = 0, vignette_ = 0, colorize_ = 0, gray_ = 0;
  std::shared_ptr<XUImage> sourceImage_;
  std::uint64_t version_ = 1;
};

}  // namespace Inkora
