#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/DeviceResources.h"
#include "engine/core/InkoraMain.h"
#include "engine/core/detail/ClosedFlag.h"
#include "platform/runtime/IDisposable.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Value.h"

namespace Inkora {

// A self-contained page that renders a plain frame loop into its own buffers: part of the
// engine's surface, though the editor presents through the drawing context instead. The host
// forwards its panel's and display's changes through the On… members. Pointer input is not taken.
class DirectXPage final : public Platform::Runtime::Object, public Platform::Runtime::IDisposable {
 public:
  using PropertySet = std::map<std::string, Platform::Runtime::Value>;

  // Builds the resources for the panel and starts the render loop.
  explicit DirectXPage(const PanelInfo& panel);
  ~DirectXPage() override;

  // Stops the loop; the state is neither read nor written.
  void SaveInternalState(PropertySet& state);
  // Starts the loop again.
  void LoadInternalState(const PropertySet& state);

  void OnVisibilityChanged(bool visible);
  void OnDpiChanged(float dpi);
  void OnOrientationChanged(DisplayOrientations orientation);
  void OnDisplayContentsInvalidated();
  void OnCompositionScaleChanged(float x, float y);
  void OnSizeChanged(Platform::Graphics::SizeF size);

  // Where a host reads the presented frames.
  std::shared_ptr<DeviceResources> Resources() const;
  bool IsWindowVisible() const;

  // Stops the loop and releases the resources; later calls fail with ObjectDisposedException.
  void Dispose() override;

 private:
  detail::ClosedFlag closed_;
  std::shared_ptr<DeviceResources> resources_;
  std::unique_ptr<InkoraMain> main_;
  bool windowVisible_ = true;
};

}  // namespace Inkora
