#pragma once

#include <memory>

#include "platform/imaging/WriteableBitmap.h"
#include "platform/ui/media/ImageSource.h"

namespace Platform::UI {

// A decoded bitmap shown by an image element as it is, without reading or decoding anything.
class WriteableBitmapSource : public ImageSource {
 public:
  WriteableBitmapSource() = default;
  explicit WriteableBitmapSource(std::shared_ptr<Imaging::WriteableBitmap> bitmap) : bitmap_(std::move(bitmap)) {}

  const std::shared_ptr<Imaging::WriteableBitmap>& Bitmap() const noexcept { return bitmap_; }

 private:
  std::shared_ptr<Imaging::WriteableBitmap> bitmap_;
};

}  // namespace Platform::UI
