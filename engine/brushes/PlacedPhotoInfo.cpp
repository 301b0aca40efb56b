/*
 * Keeps a photo with its flips and placement, and obtains its bitmap on demand. PhotoReady passes
 * the load to arrival_, whose callback has the derived record build its working bitmaps and then
 * stores the photo. Changes raise version_, and replacing the image discards what was made for the
 * old one.
 */
#include "engine/brushes/PlacedPhotoInfo.h"

#include "engine/core/DrawingContext.h"
#include "engine/core/XUImage.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

std::shared_ptr<XUImage> PlacedPhotoInfo::XuImage() const {
  ThrowIfDisposed();
  return image_;
}

void PlacedPhotoInfo::XuImage(std::shared_ptr<XUImage> value) {
  ThrowIfDisposed();
  // Setting the same image again keeps the bitmaps but still raises the version.
  if (value != image_) {
    photo_.reset();
    DropBitmaps();
  }
  image_ = std::move(value);
  ++version_;
}

void PlacedPhotoInfo::FlipVertical() {
  ThrowIfDisposed();
  flipVertical_ = !flipVertical_;
  ++version_;
}

void PlacedPhotoInfo::FlipHorizontal() {
  ThrowIfDisposed();
  flipHorizontal_ = !flipHorizontal_;
  ++version_;
}

bool PlacedPhotoInfo::IsFlippedVertically() const {
  ThrowIfDisposed();
  return flipVertical_;
}

bool PlacedPhotoInfo::IsFlippedHorizontally() const {
  ThrowIfDisposed();
  return flipHorizontal_;
}

void PlacedPhotoInfo::CreateBitmaps(const std::shared_ptr<DrawingContext>& drawingContext) {
  ThrowIfDisposed();
  if (!image_) throw Platform::Runtime::NullReferenceException("Bitmap was null");
  PhotoReady(drawingContext, {});
}

bool PlacedPhotoInfo::PhotoReady(const std::shared_ptr<DrawingContext>& drawingContext,
                                 std::function<void()> arrived) {
  ThrowIfDisposed();
  if (photo_) return true;
  if (!image_) return false;
  std::weak_ptr<PlacedPhotoInfo> weak = std::static_pointer_cast<PlacedPhotoInfo>(shared_from_this());
  auto image = image_;
  return arrival_.Ready(
      image_, drawingContext,
      [weak, image](std::shared_ptr<Bitmap> bitmap) {
        auto self = weak.lock();
        // A photo replaced or a record closed while it loaded: the late one is not wanted.
        if (!self || self->IsDisposed() || self->image_ != image) return;
        // The working bitmaps come first, because a set photo_ makes PhotoReady report that they
        // exist.
        self->MakeBitmapsLike(*bitmap);
        self->photo_ = std::move(bitmap);
        ++self->version_;
      },
      std::move(arrived));
}

const std::shared_ptr<Bitmap>& PlacedPhotoInfo::PhotoBitmap() const {
  ThrowIfDisposed();
  return photo_;
}

Matrix3x2 PlacedPhotoInfo::PlacementTurnedBy(float degrees) const {
  ThrowIfDisposed();
  const PointF centre{centerX_, centerY_};
  // The factors apply left to right: scale, turn, translate, then the half turn. That half turn
  // also reverses the offset, so the translation is negated beforehand. With centre (50, 50), unit
  // scale, no turn and translation (10, 0), the vertical flip moves the centre to (40, 50), and
  // the half turn brings it to (60, 50), just where it lands unflipped.
  const float sx = flipHorizontal_ ? -scaleX_ : scaleX_;
  const float tx = flipVertical_ ? -translationX_ : translationX_;
  const float ty = flipVertical_ ? -translationY_ : translationY_;
  Matrix3x2 m = Matrix3x2::Scale(sx, scaleY_, centre) * Matrix3x2::Rotation(degrees, centre) *
                Matrix3x2::Translation(tx, ty);
  if (flipVertical_) m = m * Matrix3x2::Rotation(180, centre);
  return m;
}

// The image stays, so the next PhotoReady asks for its bitmap again.
void PlacedPhotoInfo::DropPhoto() {
  photo_.reset();
  ++version_;
}

void PlacedPhotoInfo::Teardown() {
  photo_.reset();
  image_.reset();
}

}  // namespace Inkora
