#pragma once

#include <memory>

#include "platform/graphics/Bitmap.h"

namespace Inkora {

class DrawingContext;
class Layer;
class XUImage;

// A picture a brush reads that may not be there yet. While it loads the brush paints nothing
// and does not complete, so its layer keeps it; a load that arrives after the draw marks the
// layer draw-needed. One request is outstanding at a time.
class PendingPicture final {
 public:
  // The image's bitmap, or none while it is being loaded (asked for at the first such call).
  // Raises "Bitmap was null" for no image, or an image without a bitmap that cannot be loaded.
  std::shared_ptr<Platform::Graphics::Bitmap> Get(const std::shared_ptr<XUImage>& image,
                                                  const std::shared_ptr<DrawingContext>& context,
                                                  const std::shared_ptr<Layer>& layer);
  bool Waiting() const { return state_ && state_->outstanding; }

 private:
  struct State {
    bool outstanding = false;
    bool inCall = false;
    std::weak_ptr<Layer> layer;
  };
  std::shared_ptr<State> state_;
  std::weak_ptr<XUImage> asked_;
};

}  // namespace Inkora
