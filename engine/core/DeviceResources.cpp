/*
 * Keeps a drawing context and a back buffer that fit a panel's size, scale, DPI and rotation.
 * Setters store a changed value and call CreateWindowSizeDependentResources, which works out the
 * sizes and the orientation transform, replaces the buffer and makes it the context's target.
 * Until SetSwapChainPanel has run there is no buffer, and that rebuild returns at once. Present
 * copies the finished buffer into a separate bitmap; the mutex guards just the pointer to that
 * copy, and the remaining state has no lock of its own.
 */
#include "engine/core/DeviceResources.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineException.h"
#include "platform/graphics/GraphicsException.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {
namespace {

using Platform::Graphics::Matrix3x2;
using Platform::Graphics::SizeF;

void CheckSize(SizeF size) {
  // A NaN side fails the >= 0 comparison and isfinite turns away infinity. Zero passes and is
  // raised to one pixel when the output size is worked out.
  if (!(size.width >= 0 && size.height >= 0 && std::isfinite(size.width) && std::isfinite(size.height))) {
    throw Platform::Runtime::ArgumentException("The panel's size must be finite and not negative");
  }
}

}  // namespace

DeviceResources::DeviceResources() { CreateDeviceResources(); }

DisplayRotation DeviceResources::ComputeRotation(DisplayOrientations native, DisplayOrientations current) {
  using O = DisplayOrientations;
  if (native == O::Landscape) {
    switch (current) {
      case O::Landscape: return DisplayRotation::Identity;
      case O::Portrait: return DisplayRotation::Rotate270;
      case O::LandscapeFlipped: return DisplayRotation::Rotate180;
      case O::PortraitFlipped: return DisplayRotation::Rotate90;
      default: break;
    }
  } else if (native == O::Portrait) {
    switch (current) {
      case O::Landscape: return DisplayRotation::Rotate90;
      case O::Portrait: return DisplayRotation::Identity;
      case O::LandscapeFlipped: return DisplayRotation::Rotate270;
      case O::PortraitFlipped: return DisplayRotation::Rotate180;
      default: break;
    }
  }
  // Reached when native is neither Landscape nor Portrait, or current is not one of the four
  // single orientations. CreateWindowSizeDependentResources answers this with an EngineException.
  return DisplayRotation::Unspecified;
}

void DeviceResources::CreateDeviceResources() {
  context_ = Platform::Graphics::DeviceContext::Create();
  context_->TextAntialiasMode(Platform::Graphics::TextAntialiasMode::Grayscale);
  // dpi_ is -1 until a value is set, so the first context keeps its default; one made after a
  // device loss gets the remembered DPI back.
  if (dpi_ > 0) context_->SetDpi(dpi_, dpi_);
}

void DeviceResources::SetSwapChainPanel(const PanelInfo& panel) {
  CheckSize(panel.actualSize);
  logicalSize_ = panel.actualSize;
  nativeOrientation_ = panel.nativeOrientation;
  currentOrientation_ = panel.currentOrientation;
  compositionScaleX_ = panel.compositionScaleX;
  compositionScaleY_ = panel.compositionScaleY;
  dpi_ = panel.logicalDpi;
  context_->SetDpi(dpi_, dpi_);
  hasPanel_ = true;
  CreateWindowSizeDependentResources();
}

void DeviceResources::SetLogicalSize(SizeF size) {
  CheckSize(size);
  if (size == logicalSize_) return;
  logicalSize_ = size;
  CreateWindowSizeDependentResources();
}

void DeviceResources::SetDpi(float dpi) {
  if (dpi == dpi_) return;
  dpi_ = dpi;
  context_->SetDpi(dpi_, dpi_);
  CreateWindowSizeDependentResources();
}

void DeviceResources::SetCurrentOrientation(DisplayOrientations orientation) {
  if (orientation == currentOrientation_) return;
  currentOrientation_ = orientation;
  CreateWindowSizeDependentResources();
}

void DeviceResources::SetCompositionScale(float x, float y) {
  if (x == compositionScaleX_ && y == compositionScaleY_) return;
  compositionScaleX_ = x;
  compositionScaleY_ = y;
  CreateWindowSizeDependentResources();
}

void DeviceResources::CreateWindowSizeDependentResources() {
  if (!hasPanel_) return;
  // The old buffer is let go by both the context and backBuffer_ before the new one is allocated.
  context_->Target(nullptr);
  backBuffer_.reset();

  outputSize_ = {std::max(logicalSize_.width * compositionScaleX_, 1.0f),
                 std::max(logicalSize_.height * compositionScaleY_, 1.0f)};
  const DisplayRotation rotation = ComputeRotation(nativeOrientation_, currentOrientation_);
  const bool swap = rotation == DisplayRotation::Rotate90 || rotation == DisplayRotation::Rotate270;
  // An 800 × 600 panel at scale 1.5 has an output of 1200 × 900; turned by 90 or 270 degrees, its
  // buffer is 900 × 1200.
  renderTargetSize_ = swap ? SizeF{outputSize_.height, outputSize_.width} : outputSize_;

  switch (rotation) {
    case DisplayRotation::Identity:
      orientationTransform_ = Matrix3x2::Identity();
      break;
    case DisplayRotation::Rotate90:
      // The turn sends (x, y) to (-y, x), left of the origin, and the shift by the logical height
      // brings it back: on an 800 × 600 panel the corner (0, 600) lands on (0, 0).
      orientationTransform_ = Matrix3x2::Rotation(90) * Matrix3x2::Translation(logicalSize_.height, 0);
      break;
    case DisplayRotation::Rotate180:
      orientationTransform_ = Matrix3x2::Rotation(180) * Matrix3x2::Translation(logicalSize_.width, logicalSize_.height);
      break;
    case DisplayRotation::Rotate270:
      orientationTransform_ = Matrix3x2::Rotation(270) * Matrix3x2::Translation(0, logicalSize_.width);
      break;
    case DisplayRotation::Unspecified:
      throw EngineException(Platform::Graphics::ErrorCode::Fail, "The display's rotation is not known");
  }
  rotation_ = rotation;

  const Platform::Graphics::SizeU pixels{static_cast<std::uint32_t>(std::lround(renderTargetSize_.width)),
                                         static_cast<std::uint32_t>(std::lround(renderTargetSize_.height))};
  const float dpi = dpi_ > 0 ? dpi_ : 96;
  backBuffer_ = Platform::Graphics::Bitmap::Create(pixels, {.dpiX = dpi, .dpiY = dpi});
  context_->Target(backBuffer_);
}

void DeviceResources::HandleDeviceLost() {
  if (notify_) notify_->OnDeviceLost();
  CreateDeviceResources();
  // The new context has no target until this has run, so OnDeviceRestored comes after it.
  CreateWindowSizeDependentResources();
  if (notify_) notify_->OnDeviceRestored();
}

void DeviceResources::Present() {
  if (!backBuffer_) return;
  const Platform::Graphics::Bitmap& back = *backBuffer_;
  // A copy, because drawing goes on in the back buffer; a frame that a reader already holds is not
  // changed by later ones. It is made before the lock is taken, so readers wait just for the
  // pointer swap.
  auto frame = Platform::Graphics::Bitmap::Create(
      back.PixelSize(), std::span(back.Bits(), std::size_t{back.Stride()} * back.PixelSize().height), back.Stride(),
      {.dpiX = back.DpiX(), .dpiY = back.DpiY()});
  std::lock_guard lock(presentedMutex_);
  presented_ = std::move(frame);
}

std::shared_ptr<const Platform::Graphics::Bitmap> DeviceResources::PresentedFrame() const {
  std::lock_guard lock(presentedMutex_);
  return presented_;
}

}  // namespace Inkora
