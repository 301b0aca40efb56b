#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/brushes/DrawBrushInfo.h"
#include "engine/core/Brush.h"
#include "platform/graphics/CustomEffect.h"

namespace Inkora {

// Keeps up to three picked hue ranges of a texture in colour and turns the rest grey or sepia.
// Range values are in the effect's order: min 1, min 2, min 3, max 1, max 2, max 3; a negative
// one is off. Picks read a CPU copy of the texture. Draws and completes with or without a
// texture, consuming its touches without marking the layer.
class ColorSplashBrush final : public Brush {
 public:
  ColorSplashBrush(const std::shared_ptr<DrawingContext>& drawingContext, std::shared_ptr<DrawBrushInfo> info);

  // The texture through a second splash effect whose mode is `grayOrSepia`, copied into
  // `dest_uimage`'s bitmap at the origin. Fails with ArgumentOutOfRange without a texture and
  // "Bitmap was null" for a destination without a bitmap.
  void GrayScaleOrSepia(const std::shared_ptr<DrawingContext>& drawingContext, const std::shared_ptr<XUImage>& dest_uimage,
                        float grayOrSepia);
  void EffectStateOnScreen(bool draw);
  void ResetColors(const std::shared_ptr<DrawingContext>& drawingContext);
  // Resets range values `index` and `index` + 1; fails with ArgumentOutOfRange outside 0 … 4.
  void ResetColor(std::int32_t index, const std::shared_ptr<DrawingContext>& drawingContext);
  // Fails with "Bitmap was null" for a texture without a bitmap.
  void SetTexture(const std::shared_ptr<XUImage>& texture, const std::shared_ptr<DrawingContext>& drawingContext);
  void SetValues(float min1, float max1, float min2, float max2, float min3, float max3, float mode);
  // The range value `propindex` (0 … 5) set to the hue in slot `activeindex` (0 … 2) minus or
  // plus `propvalue`, wrapped into 0 … 1; other indexes fail with ArgumentOutOfRange.
  void SetEffectMinProps(std::int32_t propindex, float propvalue, std::int32_t activeindex);
  void SetEffectMaxProps(std::int32_t propindex, float propvalue, std::int32_t activeindex);
  void SetEffectSplashProp(float propvalue);
  // Reads the texture's pixel at (x, y), truncated. A point outside the texture, or no texture,
  // fails with ArgumentOutOfRange and changes nothing.
  void ColorPixelCoordinate(const std::shared_ptr<DrawingContext>& drawingContextint, float x, float y);
  // The same, then the pixel's hue into slot `activecolorindex` (0 … 2).
  void ColorPixelCoordinate(const std::shared_ptr<DrawingContext>& drawingContextint, float x, float y,
                            std::int32_t activecolorindex);
  std::uint8_t GetR() const;
  std::uint8_t GetG() const;
  std::uint8_t GetB() const;

  void DXDispose() override;
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

  float RangeValue(std::int32_t index) const { return ranges_.at(static_cast<std::size_t>(index)); }
  float Hue(std::int32_t index) const { return hues_.at(static_cast<std::size_t>(index)); }
  bool IsEffectOn() const { return effectOn_; }

 protected:
  void Teardown() override;

 private:
  struct Pixel {
    std::uint8_t r, g, b;
  };
  Pixel Read(float x, float y);

  std::shared_ptr<DrawBrushInfo> info_;
  std::shared_ptr<Platform::Graphics::CustomEffect> splash_;
  std::shared_ptr<Platform::Graphics::CustomEffect> second_;
  std::shared_ptr<XUImage> texture_;
  std::shared_ptr<Platform::Graphics::Bitmap> textureBitmap_;
  std::shared_ptr<Platform::Graphics::Bitmap> readable_;
  std::shared_ptr<Platform::Graphics::Bitmap> result_;
  std::array<float, 3> hues_{};
  std::array<float, 6> ranges_{};
  float mode_ = 0;
  bool effectOn_ = false;
  Pixel picked_{0, 0, 0};
  std::int32_t activeIndex_ = 0;
};

}  // namespace Inkora
