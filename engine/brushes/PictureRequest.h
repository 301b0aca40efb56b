#pragma once

#include <memory>

#include "engine/core/DrawingContext.h"
#include "engine/core/XUImage.h"
#include "platform/graphics/Bitmap.h"

namespace Inkora {

class Brush;

// A picture a brush needs that may still be loading. It is asked for once (a draw while that
// request is outstanding does not ask again); a load that arrives after the draw returned marks
// the brush's layer draw-needed, and a load reported without a bitmap counts as still loading.
class PictureRequest {
 public:
  // The bitmap, or none while the picture loads (the brush then draws nothing and does not
  // complete). A picture that is missing, or holds no bitmap and has no request handler, raises
  // "Bitmap was null".
  std::shared_ptr<Platform::Graphics::Bitmap> Get(Brush& brush, const std::shared_ptr<XUImage>& image,
                                                  const std::shared_ptr<DrawingContext>& context);

 private:
  std::shared_ptr<bool> outstanding_ = std::make_shared<bool>(false);
};

}  // namespace Inkora
