#include "engine/brushes/CollageBrushInfo.h"

#include "engine/brushes/ShapedPhoto.h"
#include "engine/core/DrawingContext.h"
#include "engine/core/XUImage.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

void CollageBrushInfo::DropBitmaps() { mask_.reset(); }

void CollageBrushInfo::ClearBitmaps() {
  ThrowIfDisposed();
  mask_.reset();
  DropPhoto();
}

void CollageBrushInfo::CreateIcon(const std::shared_ptr<XUImage>& xuimage,
                                  const std::shared_ptr<DrawingContext>& drawingContext) {
  ThrowIfDisposed();
  if (!xuimage) throw Platform::Runtime::ArgumentNullException("xuimage");
  const auto& photo = PhotoBitmap();
  if (!photo || !mask_) return;
  // The mask is brought up to the cell's shape first, so that the icon is the cut photo even
  // before the cell's first draw.
  const auto size = mask_->PixelSize();
  RectI opaque{0, 0, static_cast<std::int32_t>(size.width), static_cast<std::int32_t>(size.height)};
  if (document_) opaque = DrawnShape().Update(*drawingContext, document_, mask_);
  // Made transparent: only the shape's box is drawn.
  auto icon = BitmapLike(*photo);
  auto painter = drawingContext->CreateDeviceContext(icon);
  painter->SetDpi(icon->DpiX(), icon->DpiY());
  painter->BeginDraw();
  DrawThroughMask(*painter, mask_, photo, opaque);
  painter->EndDraw();
  // A bitmap of its own: the image takes it as it is.
  xuimage->SetSource(drawingContext, std::move(icon));
}

void CollageBrushInfo::MakeBitmapsLike(const Bitmap& photo) { mask_ = BitmapLike(photo); }

const std::shared_ptr<SvgDocument>& CollageBrushInfo::Document() const {
  ThrowIfDisposed();
  return document_;
}

void CollageBrushInfo::Document(std::shared_ptr<SvgDocument> value) {
  ThrowIfDisposed();
  document_ = std::move(value);
  ++version_;
}

const std::shared_ptr<Bitmap>& CollageBrushInfo::MaskBitmap() const {
  ThrowIfDisposed();
  return mask_;
}

void CollageBrushInfo::Teardown() {
  PlacedPhotoInfo::Teardown();
  mask_.reset();
  document_.reset();
  svgPath_.clear();
}

}  // namespace Inkora
