#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/threading/Task.h"

namespace Inkora {
class DrawEngine;
class DrawingContext;
}  // namespace Inkora
namespace Lumiva::IO {
class VFile;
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
  // The icon's sides for a picture of `width` × `height` pixels: the longer side 120, neither 0.
  static std::pair<std::uint32_t, std::uint32_t> IconSides(double width, double height);

  // The picture scaled so that its longer side is 120 pixels; 1 × 1 on any failure. The sides
  // come from the engine image itself: a wrapper made around an existing image records none.
  static std::shared_ptr<Platform::Imaging::WriteableBitmap> CreateIcon(
      const std::shared_ptr<Inkor::UImage>& image, const std::shared_ptr<Inkora::DrawingContext>& context);

  // The SVG file as a new temporary PNG at ten times the size it declares, or at the largest size
  // of that aspect ratio within the working image limits (LumivaConst::FitWithinWorkingLimits)
  // when ten times is more, drawn on `engine` in a layer of alpha 0, so that the engine's picture
  // does not change while the layer is there. The file is opened for reading only (a missing one is file-not-found and nothing is created). In
  // every outcome the layer leaves the engine, the file is closed and the brush and picture are
  // released; every failure reaches the caller. On the user-interface thread.
  static Platform::Threading::Task<std::shared_ptr<Lumiva::IO::VFile>> ConvertSvgToPng(
      std::shared_ptr<Lumiva::IO::VFile> svgFile, std::shared_ptr<Inkora::DrawEngine> engine);
};

}  // namespace LumivaPro::Editor
