#pragma once

#include <memory>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Brush.h"

namespace Platform::Graphics {

// Both axes extend alike: one mode on x and another on y is refused with NotImplemented.
struct BitmapBrushProperties {
  ExtendMode extendModeX = ExtendMode::Clamp;
  ExtendMode extendModeY = ExtendMode::Clamp;
  InterpolationMode interpolationMode = InterpolationMode::Linear;
};

// A bitmap at its size in DIPs, its top-left corner at the brush origin. Without a bitmap the
// brush paints nothing.
class BitmapBrush final : public Brush {
 public:
  static std::shared_ptr<BitmapBrush> Create(std::shared_ptr<const Bitmap> bitmap,
                                             const BitmapBrushProperties& properties = {},
                                             float opacity = 1);
  BrushKind Kind() const override { return BrushKind::Bitmap; }

  const std::shared_ptr<const Bitmap>& GetBitmap() const { return bitmap_; }
  void SetBitmap(std::shared_ptr<const Bitmap> bitmap);
  const BitmapBrushProperties& Properties() const { return properties_; }
  void Properties(const BitmapBrushProperties& value);

 private:
  BitmapBrush(std::shared_ptr<const Bitmap> bitmap, const BitmapBrushProperties& properties,
              float opacity);
  std::shared_ptr<const Bitmap> bitmap_;
  BitmapBrushProperties properties_;
};

}  // namespace Platform::Graphics
