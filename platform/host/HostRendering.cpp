#include "platform/graphics/Bitmap.h"
#include "platform/host/detail/HostWindowImpl.h"
#include "platform/ui/rendering/ElementRenderer.h"
#include "platform/ui/window/Window.h"

namespace Platform::Host {

// The one step that draws: the damaged regions of the element tree into the back buffer.
void HostWindow::Impl::RenderDamage() {
  auto target = Target();
  Graphics::SizeU size{static_cast<std::uint32_t>(width * scale), static_cast<std::uint32_t>(height * scale)};
  if (!target || size.width == 0 || size.height == 0) return;
  if (!backBuffer || backBuffer->PixelSize() != size) {
    backBuffer = Graphics::Bitmap::Create(size);
    pendingDamage.Clear();
    pendingDamage.Add(UI::Rect(0, 0, width, height));
  }
  if (pendingDamage.IsEmpty()) return;
  renderer->DrawRegion(*target, backBuffer, scale, pendingDamage.Rects());
  pendingDamage.Clear();
}

}  // namespace Platform::Host
