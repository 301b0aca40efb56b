#pragma once

#include <memory>

#include "editor/document/UImage.h"
#include "platform/graphics/Color.h"
#include "platform/threading/Task.h"

namespace Inkora {
class BitmapInfo;
class Layer;
}  // namespace Inkora
namespace Lumiva::IO {
class VFile;
}
namespace Platform::Imaging {
class WriteableBitmap;
}

namespace LumivaPro::Editor {

// Files, bitmaps and records made into engine images with the document's engine, and icons.
class IImageConverter {
 public:
  using Image = std::shared_ptr<Inkor::UImage>;
  using Bitmap = std::shared_ptr<Platform::Imaging::WriteableBitmap>;
  using File = std::shared_ptr<Lumiva::IO::VFile>;

  virtual ~IImageConverter() = default;

  virtual Platform::Threading::Task<Image> CreateUImage(File file) = 0;
  virtual Image CreateUImage(const std::shared_ptr<Inkora::BitmapInfo>& info) = 0;
  virtual void ClearLayer(const std::shared_ptr<Inkora::Layer>& layer, Platform::Graphics::Color color) = 0;
  virtual Platform::Threading::Task<Image> CreateUImage(Bitmap source) = 0;
  // The file's 120-pixel thumbnail as an icon.
  virtual Platform::Threading::Task<Bitmap> CreateIcon(File file) = 0;
  virtual Bitmap CreateIcon(const Image& image) = 0;
  // The SVG file as a new PNG file, converted on the document's engine.
  virtual Platform::Threading::Task<File> ConvertSvgToPng(File svgFile) = 0;
  // In texture pixels: the layer keeps the rectangle and its texture its size.
  virtual void CropImage(const std::shared_ptr<Inkora::Layer>& layer, float left, float top, float right,
                         float bottom) = 0;
};

}  // namespace LumivaPro::Editor
