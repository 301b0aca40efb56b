/*
 * Ties the panel to at most one surface at a time: the setter moves the subscription to the
 * surface's present event. Each present is brought to the panel's thread, where it invalidates the
 * drawing and raises FramePresented. Frame reads the front buffer at the time of the call.
 */
#include "platform/ui/media/SwapChainPanel.h"

#include "platform/threading/Dispatcher.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

SwapChainPanel::SwapChainPanel() = default;

SwapChainPanel::~SwapChainPanel() {
  if (surface_) surface_->Presented().remove(presented_);
}

void SwapChainPanel::Surface(std::shared_ptr<Graphics::IFrameSurface> surface) {
  VerifyAccess();
  // Setting the same surface again keeps the one existing subscription.
  if (surface == surface_) return;
  if (surface_) surface_->Presented().remove(presented_);
  surface_ = std::move(surface);
  InvalidateDrawing();
  if (!surface_) return;
  // A weak pointer, since a strong one in the surface's handler would keep the panel alive through
  // its own surface.
  std::weak_ptr<SwapChainPanel> weak = std::static_pointer_cast<SwapChainPanel>(shared_from_this());
  // Only compared with the current surface, never dereferenced, so it may outlive the surface.
  const Graphics::IFrameSurface* watched = surface_.get();
  presented_ = surface_->Presented().add([weak, watched] {
    auto self = weak.lock();
    if (!self) return;
    if (self->HasThreadAccess()) {
      self->OnSurfacePresented(watched);
      return;
    }
    if (auto dispatcher = self->Dispatcher())
      dispatcher->Post(Threading::DispatcherPriority::Normal, [weak, watched] {
        // Locked again because the panel may be gone by the time the posted call runs.
        if (auto panel = weak.lock()) panel->OnSurfacePresented(watched);
      });
  });
}

std::shared_ptr<const Graphics::Bitmap> SwapChainPanel::Frame() const {
  return surface_ ? surface_->FrontBuffer() : nullptr;
}

void SwapChainPanel::OnSurfacePresented(const Graphics::IFrameSurface* surface) {
  // A present of a surface given up meanwhile is not this panel's frame.
  if (surface != surface_.get()) return;
  InvalidateDrawing();
  FramePresented(shared_from_this(), {});
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::SwapChainPanel) { type.Base<Platform::UI::Grid>(); }
