/*
 * Holds the bitmap, extend modes and opacity of a brush that paints with an image. Construction
 * runs through the same setters as later changes, so a brush meets the same rules however its
 * values arrive. Each setter checks before it assigns, so a rejected value leaves the previous one
 * in place.
 */
#include "platform/graphics/BitmapBrush.h"

#include "platform/graphics/GraphicsException.h"

namespace Platform::Graphics {

BitmapBrush::BitmapBrush(std::shared_ptr<const Bitmap> bitmap,
                         const BitmapBrushProperties& properties, float opacity)
    : Brush(opacity) {
  SetBitmap(std::move(bitmap));
  Properties(properties);
}

std::shared_ptr<BitmapBrush> BitmapBrush::Create(std::shared_ptr<const Bitmap> bitmap,
                                                 const BitmapBrushProperties& properties,
                                                 float opacity) {
  return std::shared_ptr<BitmapBrush>(new BitmapBrush(std::move(bitmap), properties, opacity));
}

// Null is accepted and leaves the brush without a bitmap.
void BitmapBrush::SetBitmap(std::shared_ptr<const Bitmap> bitmap) {
  if (bitmap && HasOption(bitmap->Options(), BitmapOptions::CannotDraw)) {
    throw GraphicsException(ErrorCode::InvalidArgument, "A cannot-draw bitmap cannot be a brush");
  }
  bitmap_ = std::move(bitmap);
}

void BitmapBrush::Properties(const BitmapBrushProperties& value) {
  // cairo extends a pattern the same way on both axes.
  if (value.extendModeX != value.extendModeY) {
    // Equal modes on both axes pass, whichever mode it is; only a difference between them is
    // refused.
    throw GraphicsException(ErrorCode::NotImplemented,
                            "Different extend modes on x and y are not supported");
  }
  properties_ = value;
}

}  // namespace Platform::Graphics
