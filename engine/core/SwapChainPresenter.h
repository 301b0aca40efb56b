#pragma once

#include <memory>

#include "engine/core/ContextSourcePresenter.h"
#include "engine/core/SwapChainPanel.h"

namespace Inkora {

// Presents a drawing context on a swap-chain panel: its buffers are the size given, rounded
// half away from zero, BGRA premultiplied at 96 DPI.
class SwapChainPresenter final : public ContextSourcePresenter {
 public:
  SwapChainPresenter(std::shared_ptr<SwapChainPanel> swapChainPanel, Platform::Graphics::Size size);

  void DXDispose();
  // Rebuilds the swap chain at the new size and points the context at it.
  void SetSize(DrawingContext& drawingContext, Platform::Graphics::Size size);

  void Present(DrawingContext& context) override;
  Platform::Graphics::Size Size() const override { return size_; }
  void Bind(DrawingContext& context, std::function<void()> completion) override;
  std::shared_ptr<Platform::Graphics::Bitmap> Target() const override;

  // The buffer size a panel size gives.
  static Platform::Graphics::SizeU PixelSizeOf(Platform::Graphics::Size size);

 protected:
  void Teardown() override;

 private:
  void SetUp(DrawingContext& context);

  std::shared_ptr<SwapChainPanel> panel_;
  Platform::Graphics::Size size_;
};

}  // namespace Inkora
