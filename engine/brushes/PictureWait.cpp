/*
 * Gives a brush its image's bitmap and tracks the one load it is waiting for by the image's
 * address. Bitmap records the address before calling Load, and the completion clears it and marks
 * the layer draw-needed if the draw is already over. The State is shared so that a completion
 * outliving this object finds it expired and does nothing.
 */
#include "engine/brushes/PictureWait.h"

#include "engine/brushes/Brush.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

struct PictureWait::State {
  const XUImage* asked = nullptr;  // the image whose load is outstanding
  bool inDraw = false;
};

PictureWait::PictureWait() : state_(std::make_shared<State>()) {}

bool PictureWait::IsWaiting() const { return state_->asked != nullptr; }

std::shared_ptr<Platform::Graphics::Bitmap> PictureWait::Bitmap(const std::shared_ptr<XUImage>& image,
                                                                const std::shared_ptr<DrawingContext>& context,
                                                                const Brush& owner) {
  if (!image) throw Platform::Runtime::ArgumentNullException("image");
  if (image->IsLoaded()) {
    state_->asked = nullptr;
    return image->GetBitmap();
  }
  if (!image->LoadRequestHandler()) throw Platform::Runtime::NullReferenceException("Bitmap was null");
  // Asking for a different image passes this check and takes over the wait.
  if (state_->asked == image.get()) return nullptr;

  state_->asked = image.get();
  state_->inDraw = true;
  struct DrawEnds {
    State& state;
    ~DrawEnds() { state.inDraw = false; }
  } drawEnds{*state_};
  std::weak_ptr<State> weakState = state_;
  std::weak_ptr<Layer> layer = owner.Parent();
  const XUImage* asked = image.get();
  std::weak_ptr<XUImage> weakImage = image;
  // Nothing may escape the load's completion: it runs on whoever completes the load.
  image->Load(context, [weakState, layer, asked, weakImage](std::shared_ptr<DrawingContext>,
                                                             std::shared_ptr<XUImage>) noexcept {
    const auto state = weakState.lock();
    // A completion for an image no longer waited for must not end the newer request.
    if (!state || state->asked != asked) return;
    state->asked = nullptr;
    const auto loaded = weakImage.lock();
    // During the draw the check after Load returns the bitmap directly, so no redraw is marked.
    if (state->inDraw || !loaded || loaded->IsDisposed() || !loaded->IsLoaded()) return;
    if (const auto parent = layer.lock(); parent && !parent->IsDisposed()) parent->IsDrawNeeded(true);
  });
  if (image->IsLoaded()) {
    state_->asked = nullptr;
    return image->GetBitmap();
  }
  return nullptr;
}

}  // namespace Inkora
