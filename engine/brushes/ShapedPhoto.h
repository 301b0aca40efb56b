#pragma once

#include <functional>
#include <memory>

#include "engine/brushes/PendingPicture.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Matrix3x2.h"
#include "platform/graphics/SvgDocument.h"

namespace Inkora {

class DrawingContext;
class XUImage;

// A record's photo that may still be loading (the collage and window records): asked for once,
// whether by the record's CreateBitmaps or by a draw, adopted by the record when it arrives,
// after which the brush that waited for it last is told.
class PhotoArrival final {
 public:
  using Adopt = std::function<void(std::shared_ptr<Platform::Graphics::Bitmap>)>;
  // True when `adopt` took the bitmap now; otherwise it takes it on arrival.
  bool Ready(const std::shared_ptr<XUImage>& image, const std::shared_ptr<DrawingContext>& context, Adopt adopt,
             std::function<void()> arrived);

 private:
  PendingPicture pending_;
  std::shared_ptr<std::function<void()>> arrived_ = std::make_shared<std::function<void()>>();
};

// What a collage cell and a window frame draw: a shape document rendered into a mask, which is
// cleared first so no earlier shape lingers, and the photo placed by a transform kept only
// where the mask is opaque, over the target cleared. The target's blend and transform are left
// as they were.
void DrawShapedPhoto(const DrawingContext& context, Platform::Graphics::DeviceContext& target,
                     const Platform::Graphics::SvgDocument& shape,
                     const std::shared_ptr<Platform::Graphics::Bitmap>& mask,
                     const std::shared_ptr<Platform::Graphics::Bitmap>& photo,
                     const Platform::Graphics::Matrix3x2& placement);

// A bitmap of the photo's pixel size and DPI that can be a target.
std::shared_ptr<Platform::Graphics::Bitmap> BitmapLike(const Platform::Graphics::Bitmap& photo);

}  // namespace Inkora
