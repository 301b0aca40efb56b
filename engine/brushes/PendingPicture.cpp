#include "engine/brushes/PendingPicture.h"

#include "engine/core/XUImage.h"

namespace Inkora {

std::shared_ptr<Platform::Graphics::Bitmap> PendingPicture::Get(const std::shared_ptr<XUImage>& image,
                                                                const std::shared_ptr<DrawingContext>& context,
                                                                std::function<void()> late) {
  if (image->IsLoaded() || !image->LoadRequestHandler()) return image->GetBitmap();
  if (*asking_) return nullptr;
  *asking_ = true;
  auto drawing = std::make_shared<bool>(true);
  // The handler may outlive the brush; it holds only shared flags. A load reported without a
  // bitmap counts as still loading: the next draw asks again.
  image->Load(context, [asking = asking_, drawing, late = std::move(late)](std::shared_ptr<DrawingContext>,
                                                                           std::shared_ptr<XUImage>) {
    *asking = false;
    if (!*drawing && late) late();
  });
  *drawing = false;
  return image->IsLoaded() ? image->GetBitmap() : nullptr;
}

}  // namespace Inkora
