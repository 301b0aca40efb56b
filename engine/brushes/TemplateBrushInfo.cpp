#include "engine/brushes/TemplateBrushInfo.h"

#include "engine/brushes/ShapedPhoto.h"
#include "engine/core/DrawingContext.h"
#include "engine/core/XUImage.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

std::shared_ptr<XUImage> TemplateBrushInfo::XuImage() const {
  ThrowIfDisposed();
  return image_;
}

void TemplateBrushInfo::XuImage(std::shared_ptr<XUImage> value) {
  ThrowIfDisposed();
  if (value != image_) {
    picture_.reset();
    shape_.reset();
  }
  image_ = std::move(value);
  ++version_;
}

void TemplateBrushInfo::FlipVertical() {
  ThrowIfDisposed();
  flipVertical_ = !flipVertical_;
  ++version_;
}

void TemplateBrushInfo::FlipHorizontal() {
  ThrowIfDisposed();
  flipHorizontal_ = !flipHorizontal_;
  ++version_;
}

bool TemplateBrushInfo::IsFlippedVertically() const {
  ThrowIfDisposed();
  return flipVertical_;
}

bool TemplateBrushInfo::IsFlippedHorizontally() const {
  ThrowIfDisposed();
  return flipHorizontal_;
}

void TemplateBrushInfo::CreateBitmaps(const std::shared_ptr<DrawingContext>& drawingContext) {
  ThrowIfDisposed();
  if (!image_) throw Platform::Runtime::NullReferenceException("Bitmap was null");
  PictureReady(drawingContext, {});
}

bool TemplateBrushInfo::PictureReady(const std::shared_ptr<DrawingContext>& drawingContext, std::function<void()> arrived) {
  ThrowIfDisposed();
  if (picture_ && shape_) return true;
  if (!image_) return false;
  std::weak_ptr<TemplateBrushInfo> weak = std::static_pointer_cast<TemplateBrushInfo>(shared_from_this());
  auto image = image_;
  return arrival_.Ready(
      image_, drawingContext,
      [weak, image](std::shared_ptr<Platform::Graphics::Bitmap> bitmap) {
        auto self = weak.lock();
        if (self && !self->IsDisposed() && self->image_ == image) self->Adopt(std::move(bitmap));
      },
      std::move(arrived));
}

void TemplateBrushInfo::Adopt(std::shared_ptr<Bitmap> picture) {
  shape_ = BitmapLike(*picture);
  picture_ = std::move(picture);
  ++version_;
}

Matrix3x2 TemplateBrushInfo::Placement() const {
  ThrowIfDisposed();
  const PointF centre{centerX_, centerY_};
  const float sx = flipHorizontal_ ? -scaleX_ : scaleX_;
  const float tx = flipVertical_ ? -translationX_ : translationX_;
  const float ty = flipVertical_ ? -translationY_ : translationY_;
  Matrix3x2 m = Matrix3x2::Scale(sx, scaleY_, centre) * Matrix3x2::Rotation(rotate_, centre) *
                Matrix3x2::Translation(tx, ty);
  if (flipVertical_) m = m * Matrix3x2::Rotation(180, centre);
  return m;
}

const std::shared_ptr<SvgDocument>& TemplateBrushInfo::Frame() const {
  ThrowIfDisposed();
  return frame_;
}

void TemplateBrushInfo::Frame(std::shared_ptr<SvgDocument> value) {
  ThrowIfDisposed();
  frame_ = std::move(value);
  ++version_;
}

const std::shared_ptr<Bitmap>& TemplateBrushInfo::PictureBitmap() const {
  ThrowIfDisposed();
  return picture_;
}

const std::shared_ptr<Bitmap>& TemplateBrushInfo::ShapeBitmap() const {
  ThrowIfDisposed();
  return shape_;
}

void TemplateBrushInfo::Teardown() {
  picture_.reset();
  shape_.reset();
  frame_.reset();
  image_.reset();
}

}  // namespace Inkora
