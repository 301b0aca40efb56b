#pragma once

#include <memory>

#include "platform/graphics/IFrameSurface.h"
#include "platform/runtime/Event.h"
#include "platform/ui/layout/Grid.h"

namespace Platform::UI {

// Shows the frames of a frame surface (the drawing engine's swap chain) under its children. Each
// present reaches the element on the user-interface thread: at once when it happens there, else
// through the dispatcher.
class SwapChainPanel : public Grid {
 public:
  SwapChainPanel();
  ~SwapChainPanel() override;

  const std::shared_ptr<Graphics::IFrameSurface>& Surface() const noexcept { return surface_; }
  void Surface(std::shared_ptr<Graphics::IFrameSurface> surface);
  // What is shown: the surface's last presented frame; none without a surface or a present.
  std::shared_ptr<const Graphics::Bitmap> Frame() const;

  // A new frame is shown; on the user-interface thread.
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const Runtime::EventArgs&> FramePresented;

 private:
  void OnSurfacePresented(const Graphics::IFrameSurface* surface);

  std::shared_ptr<Graphics::IFrameSurface> surface_;
  Runtime::EventToken presented_{};
};

}  // namespace Platform::UI
