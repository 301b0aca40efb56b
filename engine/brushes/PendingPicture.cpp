#include "engine/brushes/PendingPicture.h"

#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

std::shared_ptr<Platform::Graphics::Bitmap> PendingPicture::Get(const std::shared_ptr<XUImage>& image,
                                                                const std::shared_ptr<DrawingContext>& context,
                                                                const std::shared_ptr<Layer>& layer) {
  if (!image || image->IsDisposed()) throw Platform::Runtime::NullReferenceException("Bitmap was null");
  if (image->IsLoaded()) return image->GetBitmap();
  if (!image->LoadRequestHandler()) throw Platform::Runtime::NullReferenceException("Bitmap was null");
  // Another picture than the one asked for: its request is a new one.
  if (!state_ || asked_.lock() != image) {
    state_ = std::make_shared<State>();
    asked_ = image;
  }
  state_->layer = layer;
  if (state_->outstanding) return nullptr;
  state_->outstanding = true;
  state_->inCall = true;
  std::weak_ptr<State> weak = state_;
  image->Load(context, [weak](std::shared_ptr<DrawingContext>, std::shared_ptr<XUImage> loaded) {
    const auto state = weak.lock();
    if (!state) return;
    state->outstanding = false;
    // A load without a bitmap is still loading: the next draw asks again.
    if (state->inCall || !loaded || loaded->IsDisposed() || !loaded->IsLoaded()) return;
    const auto parent = state->layer.lock();
    if (parent && !parent->IsDisposed()) parent->DrawNeeded();
  });
  state_->inCall = false;
  return image->IsLoaded() ? image->GetBitmap() : nullptr;
}

}  // namespace Inkora
