/*
 * Copies the path and placement of one mask record to another, and releases the pictures a record
 * holds.
 */
#include "engine/brushes/ShapeMaskBrushInfo.h"

#include "platform/runtime/Exceptions.h"

namespace Inkora {

void ShapeMaskBrushInfo::CopyPath(const std::shared_ptr<ShapeMaskBrushInfo>& info) const {
  ThrowIfDisposed();
  if (!info) throw Platform::Runtime::ArgumentNullException("info");
  info->path_ = path_;
  // The path is written straight to its field, so the version is bumped by hand here.
  ++info->version_;
  info->TranslationX(translationX_);
  info->TranslationY(translationY_);
  info->ScaleX(scaleX_);
  info->ScaleY(scaleY_);
  info->ScaleBackX(scaleBackX_);
  info->ScaleBackY(scaleBackY_);
}

void ShapeMaskBrushInfo::UnLoadImages() {
  ThrowIfDisposed();
  if (mask_ && !mask_->IsDisposed()) mask_->Unload();
  mask_.reset();
  ++version_;
}

void ShapeMaskBrushInfo::Teardown() {
  path_.reset();
  mask_.reset();
  background_.reset();
  final_.reset();
}

}  // namespace Inkora
