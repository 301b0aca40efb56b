/*
 * Copies one adjustment record into another through the public setters, so the version rises once
 * for each value that differs and stays put when the records already match.
 */
#include "engine/core/AdjustInfo.h"

namespace Inkora {

AdjustInfo& AdjustInfo::Copy(const AdjustInfo& cpy) {
  if (&cpy == this) return *this;
  ContrastValue(cpy.contrast_);
  BrightnessValue(cpy.brightness_);
  HueValue(cpy.hue_);
  SaturationValue(cpy.saturation_);
  ShadowValue(cpy.shadow_);
  HighlightValue(cpy.highlight_);
  TemperatureValue(cpy.temperature_);
  TintValue(cpy.tint_);
  SharpenValue(cpy.sharpen_);
  BlurValue(cpy.blur_);
  VignetteValue(cpy.vignette_);
  ColorizeValue(cpy.colorize_);
  GrayValue(cpy.gray_);
  SourceImage(cpy.sourceImage_);
  return *this;
}

}  // namespace Inkora
