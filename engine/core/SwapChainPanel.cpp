/*
 * Swaps bitmaps between drawing and showing: SetSwapChain makes the back one, Present moves it to
 * the front and readies another, and ReleaseSwapChain drops both, after which Present throws.
 */
#include "engine/core/SwapChainPanel.h"

#include "platform/runtime/Exceptions.h"

namespace Inkora {

using namespace Platform::Graphics;

void SwapChainPanel::SetSwapChain(SizeU size) {
  size_ = size;
  front_ = nullptr;
  back_ = Bitmap::Create(size);
}

void SwapChainPanel::ReleaseSwapChain() {
  front_ = nullptr;
  back_ = nullptr;
  size_ = {};
}

void SwapChainPanel::Present() {
  if (!back_) throw Platform::Runtime::InvalidOperationException("The panel has no swap chain");
  auto shown = std::move(back_);
  // The old front buffer is drawn next unless someone still holds it.
  if (front_ && front_.use_count() == 1) {
    back_ = std::const_pointer_cast<Bitmap>(std::move(front_));
  } else {
    // First present, or a reader still holds the old frame, which must not be drawn over.
    back_ = Bitmap::Create(size_);
  }
  front_ = std::move(shown);
  ++presents_;
  // Raised last, so handlers already see the new front buffer and count.
  presented_();
}

}  // namespace Inkora
