#include "engine/brushes/CollageBrushInfo.h"

#include "engine/brushes/ShapedPhoto.h"
#include "engine/core/DrawingContext.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/CompositeEffect.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

void CollageBrushInfo::DropBitmaps() {
  mask_.reset();
  icon_.reset();
}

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
  if (!photo || !mask_ || !icon_) return;
  auto cut = CompositeEffect::Create();
  cut->Mode(CompositeMode::SourceIn);
  cut->SetInput(0, mask_);
  cut->SetInput(1, photo);
  auto painter = drawingContext->CreateDeviceContext(icon_);
  painter->BeginDraw();
  painter->Clear();
  painter->DrawImage(*cut);
  painter->EndDraw();
  xuimage->CreateBitmapFor(drawingContext, *icon_);
}

void CollageBrushInfo::MakeBitmapsLike(const Bitmap& photo) {
  mask_ = BitmapLike(photo);
  icon_ = BitmapLike(photo);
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

const std::shared_ptr<Bitmap>& CollageBrushInfo::MaskBitmap() const {
  ThrowIfDisposed();
  return mask_;
}

const std::shared_ptr<Bitmap>& CollageBrushInfo::IconBitmap() const {
  ThrowIfDisposed();
  return icon_;
}

void CollageBrushInfo::Teardown() {
  PlacedPhotoInfo::Teardown();
  mask_.reset();
  icon_.reset();
  document_.reset();
  svgPath_.clear();
}

}  // namespace Inkora
