#pragma once

#include <functional>
#include <memory>

#include "platform/graphics/Bitmap.h"

namespace Inkora {

class DrawingContext;
class XUImage;

// A picture a brush needs while it may hold no bitmap yet. A picture that can be loaded (it has
// a load request handler) is asked for once and waited for: the brush paints nothing and does
// not complete, and when the load arrives after the draw has returned, `late` runs (the brush
// marks its layer draw-needed). One that cannot be loaded raises "Bitmap was null".
class PendingPicture final {
 public:
  // The bitmap, or none while the picture is loading.
  std::shared_ptr<Platform::Graphics::Bitmap> Get(const std::shared_ptr<XUImage>& image,
                                                  const std::shared_ptr<DrawingContext>& context,
                                                  std::function<void()> late);
  bool IsAsking() const { return *asking_; }

 private:
  std::shared_ptr<bool> asking_ = std::make_shared<bool>(false);
};

}  // namespace Inkora
