#pragma once

#include <memory>

namespace Inkora {
class DrawingContext;
}
namespace Inkor {
class UImage;
}
namespace Platform::Imaging {
class WriteableBitmap;
}

namespace LumivaPro::Editor {

class DrawingExtension {
 public:
  static constexpr int IconSize = 120;

  // The picture scaled so that its longer side is 120 pixels; 1 × 1 on any failure. The sides
  // come from the engine image itself: a wrapper made around an existing image records none.
  static std::shared_ptr<Platform::Imaging::WriteableBitmap> CreateIcon(
      const std::shared_ptr<Inkor::UImage>& image, const std::shared_ptr<Inkora::DrawingContext>& context);
};

}  // namespace LumivaPro::Editor
