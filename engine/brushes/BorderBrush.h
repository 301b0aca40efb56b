#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Brush.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/BitmapBrush.h"

namespace Inkora {

// Replaces the layer's content by its picture in a frame of two bands: an inner band (with the
// picture's corner radius) and an outer band, or in opacity mode an inner band over the
// picture's edge. Sizes given in per cent are of half the margin; colours are 0xRRGGBB (the top
// byte ignored). Draws and completes whether or not it has touches.
class BorderBrush final : public Brush {
 public:
  // Fails with "Bitmap was null" for a picture without a bitmap.
  explicit BorderBrush(std::shared_ptr<XUImage> SourceImage);

  void SetInnerSize(float percent);
  void SetOuterSize(float percent);
  // Reads the picture now: fails with "Bitmap was null" when it holds none.
  void SetRadius(float percent);
  void SetOpacity(float percent);
  void SetInnerColor(std::uint32_t color);
  void SetOuterColor(std::uint32_t color);
  void IsOpacityMode(bool mode);
  float TranslateX() const;
  float TranslateY() const;
  float GetWidth() const;
  float GetHeigth() const;
  float GetMax() const;
  float InnerSize() const { return inner_; }
  float OuterSize() const { return outer_; }
  float Radius() const { return radius_; }

  // Keeps the sizes, colours and radius: the next draw takes the picture again.
  void DXDispose() override;
  // The first draw of each brush resets opacity, radius and band sizes to their defaults.
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

 protected:
  void Teardown() override;

 private:
  std::shared_ptr<XUImage> source_;
  float margin_ = 0;
  float inner_ = 0;
  float outer_ = 0;
  float radius_ = 0;
  float opacity_ = 1;
  bool opacityMode_ = false;
  std::uint32_t innerColor_ = 0xFFFFFF;
  std::uint32_t outerColor_ = 0;
  bool rebuild_ = true;
  Platform::Graphics::SizeF imageSize_;
  std::shared_ptr<Platform::Graphics::BitmapBrush> imageBrush_;
  Platform::Graphics::RectF imageRect_;
};

}  // namespace Inkora
