/*
 * Hands a brush the bitmap of its image, or starts a load and returns none. The outstanding_ flag
 * is shared with the load's completion, which clears it and, when it runs after Get has returned
 * from Load, marks the brush's layer draw-needed.
 */
#include "engine/brushes/PictureRequest.h"

#include "engine/brushes/Brush.h"
#include "engine/core/Layer.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

std::shared_ptr<Platform::Graphics::Bitmap> PictureRequest::Get(Brush& brush, const std::shared_ptr<XUImage>& image,
                                                                const std::shared_ptr<DrawingContext>& context) {
  if (!image) throw Platform::Runtime::NullReferenceException("Bitmap was null");
  if (image->IsLoaded()) return image->GetBitmap();
  if (!image->LoadRequestHandler()) throw Platform::Runtime::NullReferenceException("Bitmap was null");
  if (*outstanding_) return nullptr;
  *outstanding_ = true;
  // Set once Load has returned: a completion after that is a late load.
  const auto returned = std::make_shared<bool>(false);
  // shared_from_this needs the brush to be owned by a shared_ptr already.
  std::weak_ptr<Brush> weak = std::static_pointer_cast<Brush>(brush.shared_from_this());
  image->Load(context, [outstanding = outstanding_, weak, returned](std::shared_ptr<DrawingContext>,
                                                                      std::shared_ptr<XUImage>) {
    *outstanding = false;
    // A load finished within Load needs no redraw: the return below hands over its bitmap.
    if (!*returned) return;
    if (auto owner = weak.lock())
      if (auto layer = owner->Parent()) layer->IsDrawNeeded(true);
  });
  *returned = true;
  return image->IsLoaded() ? image->GetBitmap() : nullptr;
}

}  // namespace Inkora
