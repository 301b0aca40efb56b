#pragma once

#include <functional>
#include <memory>

#include "platform/graphics/Bitmap.h"

namespace Inkora {

class Brush;
class DrawingContext;
class Layer;
class XUImage;

// A picture a brush reads that may not be there yet. A picture that can be loaded (it has a load
// request handler) is asked for once and waited for: the brush paints nothing and does not
// complete, so its layer keeps it. One request is outstanding at a time; a load reported without
// a bitmap counts as still loading, so the next draw asks again.
class PendingPicture final {
 public:
  // The image's bitmap, or none while it is being loaded. Raises "Bitmap was null" for no image,
  // or an image without a bitmap that cannot be loaded. `late` runs when a load arrives after
  // this call has returned.
  std::shared_ptr<Platform::Graphics::Bitmap> Get(const std::shared_ptr<XUImage>& image,
                                                  const std::shared_ptr<DrawingContext>& context,
                                                  std::function<void()> late);
  // The same, marking `layer` draw-needed when the load arrives late.
  std::shared_ptr<Platform::Graphics::Bitmap> Get(const std::shared_ptr<XUImage>& image,
                                                  const std::shared_ptr<DrawingContext>& context,
                                                  const std::shared_ptr<Layer>& layer);
  // The same for the layer `owner` is drawn in.
  std::shared_ptr<Platform::Graphics::Bitmap> Get(const std::shared_ptr<XUImage>& image,
                                                  const std::shared_ptr<DrawingContext>& context,
                                                  const Brush& owner);
  bool Waiting() const { return state_ && state_->outstanding; }

 private:
  struct State {
    bool outstanding = false;
    bool inCall = false;
    std::function<void()> late;
  };
  std::shared_ptr<State> state_;
  std::weak_ptr<XUImage> asked_;
};

}  // namespace Inkora
