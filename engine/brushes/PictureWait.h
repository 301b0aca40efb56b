#pragma once

#include <memory>

#include "platform/graphics/Bitmap.h"

namespace Inkora {

class Brush;
class DrawingContext;
class XUImage;

// A picture a brush draws from, which may still have to be loaded. Without a bitmap the brush
// asks the image's request handler once and paints nothing until the load arrives; a load that
// arrives after the draw has returned marks the brush's layer draw-needed so that the next frame
// draws the brush. A load reported without a bitmap counts as still loading and ends the
// request: the next draw asks again.
class PictureWait {
 public:
  PictureWait();

  // The image's bitmap, or none while it loads. Fails with "Bitmap was null" for an image that
  // holds no bitmap and has no request handler.
  std::shared_ptr<Platform::Graphics::Bitmap> Bitmap(const std::shared_ptr<XUImage>& image,
                                                     const std::shared_ptr<DrawingContext>& context,
                                                     const Brush& owner);
  bool IsWaiting() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace Inkora
