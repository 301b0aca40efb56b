#pragma once

#include <cstdint>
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

// What a record's shape mask holds: the shape is drawn into it again only when the shape
// document or the mask changed since, so that panning or zooming the photo redraws the photo
// alone. A shape document is never changed once a record holds it (a new shape is a new one).
class ShapeMask final {
 public:
  // Draws `shape` into `mask` (cleared first, so no earlier shape lingers) unless the mask holds
  // it already. Returns the box of the mask's pixels that are not transparent, empty for none.
  Platform::Graphics::RectI Update(const DrawingContext& context,
                                   const std::shared_ptr<Platform::Graphics::SvgDocument>& shape,
                                   const std::shared_ptr<Platform::Graphics::Bitmap>& mask);

 private:
  std::weak_ptr<Platform::Graphics::SvgDocument> shape_;
  std::weak_ptr<Platform::Graphics::Bitmap> mask_;
  std::uint64_t maskVersion_ = 0;
  Platform::Graphics::RectI opaque_;
};

// Draws `picture` where `mask` is opaque, within `opaque` (the mask's box of opaque pixels, in
// the mask's pixels) under the target's transform; an empty box draws nothing.
void DrawThroughMask(Platform::Graphics::DeviceContext& target, const std::shared_ptr<Platform::Graphics::Bitmap>& mask,
                     std::shared_ptr<Platform::Graphics::Image> picture, const Platform::Graphics::RectI& opaque);

// What a collage cell and a window frame draw: the shape in its mask (see ShapeMask), and the
// photo placed by a transform kept only where the mask is opaque, over the target cleared. Only
// the part of the target under the shape's box is composed: elsewhere the mask keeps nothing.
// The target's blend and transform are left as they were.
void DrawShapedPhoto(const DrawingContext& context, Platform::Graphics::DeviceContext& target, ShapeMask& drawnShape,
                     const std::shared_ptr<Platform::Graphics::SvgDocument>& shape,
                     const std::shared_ptr<Platform::Graphics::Bitmap>& mask,
                     const std::shared_ptr<Platform::Graphics::Bitmap>& photo,
                     const Platform::Graphics::Matrix3x2& placement);

// A bitmap of the photo's pixel size and DPI that can be a target.
std::shared_ptr<Platform::Graphics::Bitmap> BitmapLike(const Platform::Graphics::Bitmap& photo);

}  // namespace Inkora
