#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "editor/document/CanvasSize.h"
#include "editor/document/UImage.h"
#include "platform/graphics/Color.h"
#include "platform/threading/Task.h"

namespace Inkora {
class ContextSourcePresenter;
class DrawingContext;
class Layer;
class SwapChainPanel;
}  // namespace Inkora
namespace Lumiva::IO {
class VFile;
}

namespace LumivaPro::Editor {

class LayerBlocks;

// The document's bridge to its engine: layers in and out, the frame, the presenter on the
// page's swap-chain panel, screenshots and flattened saves. Every member runs on the
// user-interface thread.
class IDrawingServices {
 public:
  using Layer = std::shared_ptr<Inkora::Layer>;
  using Image = std::shared_ptr<Inkor::UImage>;
  using File = std::shared_ptr<Lumiva::IO::VFile>;

  virtual ~IDrawingServices() = default;

  virtual void Draw() = 0;
  virtual void AddLayer(const Layer& layer) = 0;
  // −1 when the layer is not in the engine.
  virtual std::int32_t GetLayerIndexOnEngine(const Layer& layer) = 0;
  // Index 0 … count − 1, counted from the bottom; any other is out of range.
  virtual void AddLayerAt(const Layer& layer, std::int32_t index) = 0;
  // Counted from the top: 0 puts the layer on top.
  virtual void AddLayerReverseAt(const Layer& layer, std::int32_t index) = 0;
  virtual void RemoveLayerAt(std::int32_t index) = 0;
  // Also unloads the layer's texture.
  virtual void RemoveLayer(const Layer& layer) = 0;
  virtual Image GetScreenshot(float width, float height) = 0;
  virtual Image GetScreenshot() = 0;
  // Keeps the texture, so that the layer can come back.
  virtual void RemoveLayerFromEngine(const Layer& layer) = 0;
  virtual void SetUpEngine(std::shared_ptr<Inkora::SwapChainPanel> panel, CanvasSize size,
                           std::function<void()> swapChainOnUpdated) = 0;
  virtual void SetUpEngineAndUpdateInitialSize(CanvasSize size) = 0;
  virtual void SetUpEngine(CanvasSize size) = 0;
  virtual void SetUpSwapChainSize(std::optional<CanvasSize> size) = 0;
  virtual std::int32_t GetDXLayersCount() = 0;
  // The picture's order counted in sprites' blocks of layers, over this service's engine.
  virtual LayerBlocks& Blocks() = 0;
  // The swap chain's size in pixels.
  virtual CanvasSize SwapChainCurrentSize() const = 0;
  virtual CanvasSize GreenSwapChainOldPixelSize() const = 0;
  virtual void GreenSwapChainOldPixelSize(CanvasSize value) = 0;
  virtual CanvasSize SwapChainSourceSize() const = 0;
  virtual void SetUpEngine(std::shared_ptr<Inkora::ContextSourcePresenter> presenter) = 0;
  virtual void SetScreenBackgroundColor(Platform::Graphics::Color color) = 0;
  virtual Platform::Threading::Task<File> SaveAsFileAsync(Inkor::ImageType type) = 0;
  virtual Platform::Threading::Task<File> SaveAsFileAsync(float height, Inkor::ImageType type) = 0;
  virtual Platform::Threading::Task<File> SaveAsFileAsync(Image image, Inkor::ImageType type) = 0;
  virtual std::shared_ptr<Inkora::DrawingContext> GetContext() const = 0;
  virtual const std::function<void()>& SwapChainOnUpdated() const = 0;
  virtual void SwapChainOnUpdated(std::function<void()> value) = 0;
};

}  // namespace LumivaPro::Editor
