#pragma once

#include <memory>

#include "engine/core/ContextSourcePresenter.h"

namespace Inkora {

class XUImage;

// Makes a drawing context draw straight into an engine image's bitmap; presenting gives the
// image a copy of what was drawn.
class ImagePresenter final : public ContextSourcePresenter {
 public:
  ImagePresenter(std::shared_ptr<XUImage> iamge, Platform::Graphics::Size size);

  void Present(DrawingContext& context) override;
  Platform::Graphics::Size Size() const override { return size_; }
  // Fails with "Bitmap was null" when the image holds no bitmap.
  void Bind(DrawingContext& context, std::function<void()> completion) override;

 protected:
  void Teardown() override { image_.reset(); }

 private:
  std::shared_ptr<XUImage> image_;
  Platform::Graphics::Size size_;
};

}  // namespace Inkora
