/*
 * Bind and Present meet only through the context's target: Bind sets it to the image's bitmap, and
 * Present hands the image whatever target is set by then.
 */
#include "engine/core/ImagePresenter.h"

#include "engine/core/DrawingContext.h"
#include "engine/core/XUImage.h"

namespace Inkora {

ImagePresenter::ImagePresenter(std::shared_ptr<XUImage> iamge, Platform::Graphics::Size size)
    : image_(std::move(iamge)), size_(size) {}

void ImagePresenter::Bind(DrawingContext& context, std::function<void()>) {
  ThrowIfDisposed();
  context.Device().Target(image_->GetBitmap());
}

void ImagePresenter::Present(DrawingContext& context) {
  ThrowIfDisposed();
  const auto target = context.GetTargetBitmap();
  if (!target) return;
  // The context must be owned by a shared_ptr, or shared_from_this throws.
  auto self = std::static_pointer_cast<DrawingContext>(context.shared_from_this());
  image_->CreateBitmapFor(self, *target);
}

}  // namespace Inkora
