/*
 * Fetches an image's bitmap, starting a load when there is none and reporting its late arrival
 * through a callback. The three-argument forms taking a layer or a brush narrow down to the first
 * Get, which keeps its progress in a shared State that the load's completion sees weakly. A load
 * that finishes inside the call is answered by the return value, a later one by `late`.
 */
#include "engine/brushes/PendingPicture.h"

#include "engine/core/Brush.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

std::shared_ptr<Platform::Graphics::Bitmap> PendingPicture::Get(const std::shared_ptr<XUImage>& image,
                                                                const std::shared_ptr<DrawingContext>& context,
                                                                std::function<void()> late) {
  if (!image || image->IsDisposed()) throw Platform::Runtime::NullReferenceException("Bitmap was null");
  if (image->IsLoaded()) return image->GetBitmap();
  if (!image->LoadRequestHandler()) throw Platform::Runtime::NullReferenceException("Bitmap was null");
  // Another picture than the one asked for: its request is a new one.
  if (!state_ || asked_.lock() != image) {
    // The fresh State lets the old one expire, so a late completion for the earlier picture finds
    // nothing to lock and cannot disturb this request.
    state_ = std::make_shared<State>();
    asked_ = image;
  }
  // Stored before the outstanding check, so a draw that merely waits still replaces the callback
  // with its own.
  state_->late = std::move(late);
  if (state_->outstanding) return nullptr;
  state_->outstanding = true;
  state_->inCall = true;
  // Clears inCall on every way out, including an exception from Load; left set, it would silence
  // later arrivals.
  struct CallEnds {
    State& state;
    ~CallEnds() { state.inCall = false; }
  } callEnds{*state_};
  std::weak_ptr<State> weak = state_;
  // The completion runs on whoever completes the load and may outlive the brush: nothing escapes it.
  image->Load(context, [weak](std::shared_ptr<DrawingContext>, std::shared_ptr<XUImage> loaded) noexcept {
    const auto state = weak.lock();
    if (!state) return;
    state->outstanding = false;
    // While inCall is set the caller is still waiting for Get's result, so calling `late` would
    // ask for a needless redraw.
    if (state->inCall || !loaded || loaded->IsDisposed() || !loaded->IsLoaded() || !state->late) return;
    try {
      state->late();
    } catch (...) {
    }
  });
  return image->IsLoaded() ? image->GetBitmap() : nullptr;
}

std::shared_ptr<Platform::Graphics::Bitmap> PendingPicture::Get(const std::shared_ptr<XUImage>& image,
                                                                const std::shared_ptr<DrawingContext>& context,
                                                                const std::shared_ptr<Layer>& layer) {
  std::weak_ptr<Layer> weak = layer;
  return Get(image, context, [weak] {
    if (const auto parent = weak.lock(); parent && !parent->IsDisposed()) parent->IsDrawNeeded(true);
  });
}

std::shared_ptr<Platform::Graphics::Bitmap> PendingPicture::Get(const std::shared_ptr<XUImage>& image,
                                                                const std::shared_ptr<DrawingContext>& context,
                                                                const Brush& owner) {
  return Get(image, context, owner.Parent());
}

}  // namespace Inkora
