#include <cstring>

#include "platform/graphics/Bitmap.h"
#include "platform/host/detail/HostWindowImpl.h"

namespace Platform::Host {

// The one step that draws: the damaged regions of the element tree into the back buffer.
void HostWindow::Impl::RenderDamage() {
  Graphics::SizeU size{static_cast<std::uint32_t>(width * scale), static_cast<std::uint32_t>(height * scale)};
  if (size.width == 0 || size.height == 0) return;
  if (!backBuffer || backBuffer->PixelSize() != size) {
    backBuffer = Graphics::Bitmap::Create(size);
    pendingDamage.assign(1, Graphics::RectI{0, 0, static_cast<std::int32_t>(size.width), static_cast<std::int32_t>(size.height)});
  }
  for (const auto& rect : pendingDamage) {
    for (auto y = rect.top; y < rect.bottom; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(backBuffer->Bits() + static_cast<std::size_t>(y) * backBuffer->Stride());
      std::fill(row + rect.left, row + rect.right, 0xFF000000u);
    }
  }
  if (!pendingDamage.empty()) backBuffer->MarkDirty();
  pendingDamage.clear();
}

}  // namespace Platform::Host
