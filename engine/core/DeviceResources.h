#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Matrix3x2.h"
#include "platform/graphics/Types.h"
#include "platform/runtime/Object.h"

namespace Inkora {

enum class DisplayOrientations : std::uint32_t {
  None = 0,
  Landscape = 1,
  Portrait = 2,
  LandscapeFlipped = 4,
  PortraitFlipped = 8,
};

enum class DisplayRotation { Unspecified, Identity, Rotate90, Rotate180, Rotate270 };

// What the DirectX page reads of its panel and of the display it is on.
struct PanelInfo {
  Platform::Graphics::SizeF actualSize;
  float compositionScaleX = 1;
  float compositionScaleY = 1;
  float logicalDpi = 96;
  DisplayOrientations nativeOrientation = DisplayOrientations::Landscape;
  DisplayOrientations currentOrientation = DisplayOrientations::Landscape;
};

// Told before and after the device is made again.
class IDeviceNotify {
 public:
  virtual ~IDeviceNotify() = default;
  virtual void OnDeviceLost() = 0;
  virtual void OnDeviceRestored() = 0;
};

// The DirectX page's drawing resources: a device context and the two buffers of its "swap chain",
// sized from the panel's logical size × composition scale (each side at least 1 pixel), turned
// for the display's rotation. Frames are drawn into BackBuffer and shown by Present, which makes
// them the PresentedFrame a host reads. Setters rebuild the buffers only when a value changes, and
// only once a panel is set.
class DeviceResources final : public Platform::Runtime::Object {
 public:
  DeviceResources();

  // Fails with ArgumentException for a negative or non-finite size.
  void SetSwapChainPanel(const PanelInfo& panel);
  void SetLogicalSize(Platform::Graphics::SizeF size);
  void SetDpi(float dpi);
  void SetCurrentOrientation(DisplayOrientations orientation);
  void SetCompositionScale(float x, float y);
  // A CPU device is never removed or moved to another adapter: nothing to check.
  void ValidateDevice() {}
  // Makes the device and the buffers again, telling the notify target before and after.
  void HandleDeviceLost();
  void RegisterDeviceNotify(IDeviceNotify* notify) { notify_ = notify; }
  // Nothing is held in drivers here.
  void Trim() {}
  void Present();

  Platform::Graphics::SizeF LogicalSize() const { return logicalSize_; }
  Platform::Graphics::SizeF OutputSize() const { return outputSize_; }
  // The output size, width and height swapped when the display is turned by 90 or 270 degrees.
  Platform::Graphics::SizeF RenderTargetSize() const { return renderTargetSize_; }
  float Dpi() const { return dpi_; }
  DisplayRotation Rotation() const { return rotation_; }
  // Maps drawing in the panel's logical orientation onto the turned buffers.
  const Platform::Graphics::Matrix3x2& OrientationTransform2D() const { return orientationTransform_; }
  const std::shared_ptr<Platform::Graphics::DeviceContext>& Context() const { return context_; }
  const std::shared_ptr<Platform::Graphics::Bitmap>& BackBuffer() const { return backBuffer_; }
  // The last frame presented; none before the first. Safe from any thread.
  std::shared_ptr<const Platform::Graphics::Bitmap> PresentedFrame() const;

  // Rotation of a display whose native orientation is `native` and current one `current`.
  static DisplayRotation ComputeRotation(DisplayOrientations native, DisplayOrientations current);

 private:
  void CreateDeviceResources();
  void CreateWindowSizeDependentResources();

  std::shared_ptr<Platform::Graphics::DeviceContext> context_;
  std::shared_ptr<Platform::Graphics::Bitmap> backBuffer_;
  Platform::Graphics::SizeF logicalSize_;
  Platform::Graphics::SizeF outputSize_;
  Platform::Graphics::SizeF renderTargetSize_;
  DisplayOrientations nativeOrientation_ = DisplayOrientations::None;
  DisplayOrientations currentOrientation_ = DisplayOrientations::None;
  float dpi_ = -1;
  float compositionScaleX_ = 1;
  float compositionScaleY_ = 1;
  DisplayRotation rotation_ = DisplayRotation::Identity;
  Platform::Graphics::Matrix3x2 orientationTransform_;
  IDeviceNotify* notify_ = nullptr;
  bool hasPanel_ = false;
  mutable std::mutex presentedMutex_;
  std::shared_ptr<const Platform::Graphics::Bitmap> presented_;
};

}  // namespace Inkora
