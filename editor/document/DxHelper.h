#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Size.h"
#include "platform/threading/Task.h"

namespace Inkora {
class Brush;
class DrawEngine;
class SwapChainPanel;
class SwapChainPresenter;
class XUImage;
}  // namespace Inkora
namespace Inkor {
class UImage;
}
namespace Lumiva::IO {
class VFile;
}
namespace Platform::Imaging {
class WriteableBitmap;
}

namespace Lumiva::Services::Drawing {

// A small private engine outside the editor's picture: it turns SVG stickers into PNG files,
// reads font family names and draws brush and effect previews as icons. It presents on a panel
// that nothing shows. Made, used and disposed on the user-interface thread; after Dispose every
// member fails with an object-disposed error.
class DxHelper final {
 public:
  using Bitmap = std::shared_ptr<Platform::Imaging::WriteableBitmap>;
  using File = std::shared_ptr<Lumiva::IO::VFile>;
  using Image = std::shared_ptr<Inkor::UImage>;

  static constexpr Platform::Graphics::Size DefaultSize{100, 50};

  DxHelper();
  explicit DxHelper(Platform::Graphics::Size size);
  ~DxHelper();
  DxHelper(const DxHelper&) = delete;
  DxHelper& operator=(const DxHelper&) = delete;

  // Binds the engine to a new presenter of `size`; the one before is disposed.
  void UpdateDxHelper(Platform::Graphics::Size size);
  // The presenter's DXDispose, then the engine's drawing context, then the engine. Once only.
  void Dispose();
  bool IsDisposed() const { return disposed_; }

  Platform::Graphics::Size Size() const;
  void Size(Platform::Graphics::Size value);

  // The family name of the font in the file, on a renderer of its own; none for an empty path.
  // A font that cannot be read fails.
  static std::optional<std::string> GetFontName(const std::string& filePath);
  // The SVG file as a PNG on a renderer of its own; none after a failure, which is logged once.
  static Platform::Threading::Task<File> ConvertSvgToPng(File svgFile);

  Platform::Threading::Task<Image> CreateUImage(File file);
  // The picture with the brush drawn on a copy of it, as an icon; the picture is left as it was.
  // The brush draws at the icon's size over the picture scaled to it as CreateIcon scales it,
  // kept for the next preview of the same picture, so a large picture is neither copied nor
  // drawn whole; a brush that fails leaves the picture's icon.
  Bitmap CreateImage(const std::shared_ptr<Inkora::Brush>& brush, const Image& image);
  std::vector<Bitmap> CreateImages(const std::vector<std::shared_ptr<Inkora::Brush>>& brushes, const Image& image);
  // The picture's icon; with `dispose` the renderer is disposed afterwards.
  Bitmap CreateIcon(const std::shared_ptr<Inkora::XUImage>& image, bool dispose);
  Bitmap CreateIcon(const Image& image, bool dispose);
  void Draw();

  const std::shared_ptr<Inkora::DrawEngine>& Engine() const;
  const std::shared_ptr<Inkora::SwapChainPresenter>& Presenter() const;
  const std::shared_ptr<Inkora::SwapChainPanel>& Panel() const;

 private:
  struct Previews;

  void Init();
  void ThrowIfDisposed() const;

  Platform::Graphics::Size size_;
  std::shared_ptr<Inkora::DrawEngine> drawEngine_;
  std::shared_ptr<Inkora::SwapChainPresenter> presenter_;
  std::shared_ptr<Inkora::SwapChainPanel> panel_;
  std::unique_ptr<Previews> previews_;
  bool disposed_ = false;
};

}  // namespace Lumiva::Services::Drawing
