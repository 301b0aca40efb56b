#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "editor/document/IDrawingServices.h"
#include "editor/document/IImageConverter.h"
#include "editor/document/LayerBlocks.h"
#include "platform/runtime/Object.h"

namespace Inkora {
class DrawEngine;
class SwapChainPresenter;
}  // namespace Inkora

namespace LumivaPro::Editor {

// Owns the editor's engine and presents its frames on the page's swap-chain panel.
class DXDrawingService : public Platform::Runtime::Object, public IDrawingServices, public IImageConverter {
 public:
  DXDrawingService();
  DXDrawingService(std::shared_ptr<Inkora::DrawEngine> engine, std::optional<CanvasSize> swapChainPixelSize);
  ~DXDrawingService() override;

  // Supplies the locator's row "IDrawingServices" (one service per scope).
  static void ProvideServices();

  const std::shared_ptr<Inkora::DrawEngine>& Engine() const { return engine_; }

  // ---- IDrawingServices ----
  void Draw() override;
  void AddLayer(const Layer& layer) override;
  std::int32_t GetLayerIndexOnEngine(const Layer& layer) override;
  void AddLayerAt(const Layer& layer, std::int32_t index) override;
  void AddLayerReverseAt(const Layer& layer, std::int32_t index) override;
  void RemoveLayerAt(std::int32_t index) override;
  void RemoveLayer(const Layer& layer) override;
  IDrawingServices::Image GetScreenshot(float width, float height) override;
  IDrawingServices::Image GetScreenshot() override;
  void RemoveLayerFromEngine(const Layer& layer) override;
  // Stores the callback without calling it.
  void SetUpEngine(std::shared_ptr<Inkora::SwapChainPanel> panel, CanvasSize size,
                   std::function<void()> swapChainOnUpdated) override;
  void SetUpEngineAndUpdateInitialSize(CanvasSize size) override;
  void SetUpEngine(CanvasSize size) override;
  void SetUpSwapChainSize(std::optional<CanvasSize> size) override;
  std::int32_t GetDXLayersCount() override;
  LayerBlocks& Blocks() override { return blocks_; }
  CanvasSize SwapChainCurrentSize() const override;
  CanvasSize GreenSwapChainOldPixelSize() const override { return greenSwapChainOldPixelSize_; }
  void GreenSwapChainOldPixelSize(CanvasSize value) override { greenSwapChainOldPixelSize_ = value; }
  CanvasSize SwapChainSourceSize() const override { return swapChainSourceSize_; }
  // Stores `value` only while no valid source size is recorded.
  void SwapChainSourceSize(CanvasSize value);
  void SetUpEngine(std::shared_ptr<Inkora::ContextSourcePresenter> presenter) override;
  void SetScreenBackgroundColor(Platform::Graphics::Color color) override;
  // A save waits for pictures that are still loading rather than fail or save part of a picture.
  Platform::Threading::Task<IDrawingServices::File> SaveAsFileAsync(Inkor::ImageType type) override;
  Platform::Threading::Task<IDrawingServices::File> SaveAsFileAsync(float height, Inkor::ImageType type) override;
  Platform::Threading::Task<IDrawingServices::File> SaveAsFileAsync(IDrawingServices::Image image,
                                                                    Inkor::ImageType type) override;
  std::shared_ptr<Inkora::DrawingContext> GetContext() const override;
  const std::function<void()>& SwapChainOnUpdated() const override { return swapChainOnUpdated_; }
  void SwapChainOnUpdated(std::function<void()> value) override { swapChainOnUpdated_ = std::move(value); }

  // ---- IImageConverter ----
  Platform::Threading::Task<IImageConverter::Image> CreateUImage(IImageConverter::File file) override;
  IImageConverter::Image CreateUImage(const std::shared_ptr<Inkora::BitmapInfo>& info) override;
  void ClearLayer(const std::shared_ptr<Inkora::Layer>& layer, Platform::Graphics::Color color) override;
  Platform::Threading::Task<IImageConverter::Image> CreateUImage(Bitmap source) override;
  Platform::Threading::Task<Bitmap> CreateIcon(IImageConverter::File file) override;
  Bitmap CreateIcon(const IImageConverter::Image& image) override;
  // "Engine is null" without an engine, then "SvgFile   is null" without a file.
  Platform::Threading::Task<IImageConverter::File> ConvertSvgToPng(IImageConverter::File svgFile) override;
  void CropImage(const std::shared_ptr<Inkora::Layer>& layer, float left, float top, float right,
                 float bottom) override;

  // Ends the engine; afterwards Draw does nothing and the other members fail with "Engine is null".
  void Dispose();

 private:
  Inkora::DrawEngine& CheckedEngine() const;
  std::shared_ptr<Inkora::DrawingContext> CheckedContext() const;
  // Binds a new presenter before the old one goes, so a failure leaves the old one presenting.
  void RebuildPresenter(CanvasSize size);
  void Updated();
  Platform::Threading::Task<std::shared_ptr<Inkora::XUImage>> ScreenshotWhenReady(std::int32_t width,
                                                                                 std::int32_t height);
  Platform::Threading::Task<IDrawingServices::File> SaveScreenshot(std::int32_t width, std::int32_t height,
                                                                   Inkor::ImageType type);

  std::shared_ptr<Inkora::DrawEngine> engine_;
  std::shared_ptr<Inkora::SwapChainPanel> swapChainPanel_;
  std::shared_ptr<Inkora::SwapChainPresenter> presenter_;
  CanvasSize swapChainSourceSize_{-1, -1};
  std::function<void()> swapChainOnUpdated_;
  std::optional<CanvasSize> swapChainPixelSize_;
  CanvasSize greenSwapChainOldPixelSize_;
  LayerBlocks blocks_{*this};
};

}  // namespace LumivaPro::Editor
