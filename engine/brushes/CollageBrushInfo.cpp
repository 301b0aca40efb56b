#include "engine/brushes/CollageBrushInfo.h"

#include "engine/brushes/ShapedPhoto.h"
#include "engine/core/DrawingContext.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/CompositeEffect.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

std::shared_ptr<XUImage> CollageBrushInfo::XuImage() const {
  ThrowIfDisposed();
  return image_;
}

void CollageBrushInfo::XuImage(std::shared_ptr<XUImage> value) {
  ThrowIfDisposed();
  if (value != image_) {
    photo_.reset();
    mask_.reset();
  }
  image_ = std::move(value);
  ++version_;
}

void CollageBrushInfo::ClearBitmaps() {
  ThrowIfDisposed();
  photo_.reset();
  mask_.reset();
  ++version_;
}

void CollageBrushInfo::FlipVertical() {
  ThrowIfDisposed();
  flipVertical_ = !flipVertical_;
  ++version_;
}

void CollageBrushInfo::FlipHorizontal() {
  ThrowIfDisposed();
  flipHorizontal_ = !flipHorizontal_;
  ++version_;
}

bool CollageBrushInfo::IsFlippedVertically() const {
  ThrowIfDisposed();
  return flipVertical_;
}

bool CollageBrushInfo::IsFlippedHorizontally() const {
  ThrowIfDisposed();
  return flipHorizontal_;
}

void CollageBrushInfo::CreateIcon(const std::shared_ptr<XUImage>& xuimage,
                                  const std::shared_ptr<DrawingContext>& drawingContext) {
  ThrowIfDisposed();
  if (!xuimage) throw Platform::Runtime::ArgumentNullException("xuimage");
  if (!photo_ || !mask_ || !icon_) return;
  auto cut = CompositeEffect::Create();
  cut->Mode(CompositeMode::SourceIn);
  cut->SetInput(0, mask_);
  cut->SetInput(1, photo_);
  auto painter = drawingContext->CreateDeviceContext(icon_);
  painter->BeginDraw();
  painter->Clear();
  painter->DrawImage(*cut);
  painter->EndDraw();
  xuimage->CreateBitmapFor(drawingContext, *icon_);
}

void CollageBrushInfo::CreateBitmaps(const std::shared_ptr<DrawingContext>& drawingContext) {
  ThrowIfDisposed();
  if (!image_) throw Platform::Runtime::NullReferenceException("Bitmap was null");
  PhotoReady(drawingContext, {});
}

bool CollageBrushInfo::PhotoReady(const std::shared_ptr<DrawingContext>& drawingContext, std::function<void()> arrived) {
  ThrowIfDisposed();
  if (photo_ && mask_) return true;
  if (!image_) return false;
  std::weak_ptr<CollageBrushInfo> weak = std::static_pointer_cast<CollageBrushInfo>(shared_from_this());
  auto image = image_;
  return arrival_.Ready(
      image_, drawingContext,
      [weak, image](std::shared_ptr<Platform::Graphics::Bitmap> bitmap) {
        auto self = weak.lock();
        if (self && !self->IsDisposed() && self->image_ == image) self->Adopt(std::move(bitmap));
      },
      std::move(arrived));
}

void CollageBrushInfo::Adopt(std::shared_ptr<Bitmap> photo) {
  mask_ = BitmapLike(*photo);
  icon_ = BitmapLike(*photo);
  photo_ = std::move(photo);
  ++version_;
}

Matrix3x2 CollageBrushInfo::Placement() const {
  ThrowIfDisposed();
  const float sx = flipHorizontal_ ? -scaleX_ : scaleX_;
  const float sy = scaleY_;
  const float tx = flipVertical_ ? -translationX_ : translationX_;
  const float ty = flipVertical_ ? -translationY_ : translationY_;
  Matrix3x2 m;
  m.m11 = sx;
  m.m22 = sy;
  m.m31 = centerX_ - centerX_ * sx + tx;
  m.m32 = centerY_ - centerY_ * sy + ty;
  if (flipVertical_) m = m * Matrix3x2::Rotation(180, {centerX_, centerY_});
  return m;
}

const std::shared_ptr<SvgDocument>& CollageBrushInfo::Document() const {
  ThrowIfDisposed();
  return document_;
}

void CollageBrushInfo::Document(std::shared_ptr<SvgDocument> value) {
  ThrowIfDisposed();
  document_ = std::move(value);
  ++version_;
}

const std::shared_ptr<Bitmap>& CollageBrushInfo::PhotoBitmap() const {
  ThrowIfDisposed();
  return photo_;
}

const std::shared_ptr<Bitmap>& CollageBrushInfo::MaskBitmap() const {
  ThrowIfDisposed();
  return mask_;
}

const std::shared_ptr<Bitmap>& CollageBrushInfo::IconBitmap() const {
  ThrowIfDisposed();
  return icon_;
}

void CollageBrushInfo::Teardown() {
  photo_.reset();
  mask_.reset();
  icon_.reset();
  document_.reset();
  image_.reset();
  svgPath_.clear();
}

}  // namespace Inkora
