/*
 * Keeps a drawing context's device aimed at a panel's back buffer. Bind and SetSize both go
 * through SetUp, which rebuilds the buffers at the stored size and retargets the device; Present
 * swaps them and moves the device on to the next one. Disposal only lets go of the panel, whose
 * buffers stay as they are.
 */
#include "engine/core/SwapChainPresenter.h"

#include <cmath>

#include "engine/core/DrawingContext.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

SwapChainPresenter::SwapChainPresenter(std::shared_ptr<SwapChainPanel> swapChainPanel, Platform::Graphics::Size size)
    : panel_(std::move(swapChainPanel)), size_(size) {}

SizeU SwapChainPresenter::PixelSizeOf(Platform::Graphics::Size size) {
  const auto side = [](double v) {
    const double rounded = std::round(v);  // halves away from zero
    // The negated test also refuses NaN; -0.4 rounds to -0 and passes as 0.
    if (!(rounded >= 0) || rounded > Bitmap::MaximumSize) {
      throw Platform::Runtime::ArgumentOutOfRangeException("size", "A swap chain cannot be " + std::to_string(v) + " pixels");
    }
    return static_cast<std::uint32_t>(rounded);
  };
  return {side(size.Width), side(size.Height)};
}

void SwapChainPresenter::SetUp(DrawingContext& context) {
  if (!panel_) throw Platform::Runtime::InvalidOperationException("The presenter released its panel");
  panel_->SetSwapChain(PixelSizeOf(size_));
  auto& device = context.Device();
  device.SetDpi(96, 96);
  device.Target(panel_->BackBuffer());
}

void SwapChainPresenter::SetSize(DrawingContext& drawingContext, Platform::Graphics::Size size) {
  ThrowIfDisposed();
  size_ = size;
  SetUp(drawingContext);
}

void SwapChainPresenter::Bind(DrawingContext& context, std::function<void()>) {
  ThrowIfDisposed();
  SetUp(context);
}

void SwapChainPresenter::Present(DrawingContext& context) {
  ThrowIfDisposed();
  // Without buffers this returns quietly, where the panel's own Present would throw.
  if (!panel_ || !panel_->BackBuffer()) return;
  auto& device = context.Device();
  // Compared before the swap, which replaces the back buffer; a device drawing elsewhere keeps its
  // target.
  const bool drawsHere = device.Target() == panel_->BackBuffer();
  panel_->Present();
  if (drawsHere) device.Target(panel_->BackBuffer());
}

std::shared_ptr<Bitmap> SwapChainPresenter::Target() const { return panel_ ? panel_->BackBuffer() : nullptr; }

void SwapChainPresenter::DXDispose() {
  ThrowIfDisposed();
  panel_.reset();
}

void SwapChainPresenter::Teardown() { panel_.reset(); }

}  // namespace Inkora
