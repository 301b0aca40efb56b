/*
 * Keeps the frame document and the shape bitmap of a framed photo, refusing access to either once
 * disposed.
 */
#include "engine/brushes/TemplateBrushInfo.h"

#include "engine/brushes/ShapedPhoto.h"

namespace Inkora {

using namespace Platform::Graphics;

void TemplateBrushInfo::MakeBitmapsLike(const Bitmap& photo) { shape_ = BitmapLike(photo); }

void TemplateBrushInfo::DropBitmaps() { shape_.reset(); }

const std::shared_ptr<SvgDocument>& TemplateBrushInfo::Frame() const {
  ThrowIfDisposed();
  return frame_;
}

void TemplateBrushInfo::Frame(std::shared_ptr<SvgDocument> value) {
  ThrowIfDisposed();
  frame_ = std::move(value);
  // Counts every assignment, even of the same document, so the version tells of sets rather than
  // of differences.
  ++version_;
}

const std::shared_ptr<Bitmap>& TemplateBrushInfo::ShapeBitmap() const {
  ThrowIfDisposed();
  return shape_;
}

void TemplateBrushInfo::Teardown() {
  PlacedPhotoInfo::Teardown();
  shape_.reset();
  frame_.reset();
}

}  // namespace Inkora
