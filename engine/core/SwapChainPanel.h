#pragma once

#include <cstdint>
#include <memory>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/IFrameSurface.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"

namespace Inkora {

// The surface a swap-chain presenter shows its frames on: the element tree's swap-chain panel
// shows FrontBuffer() and tests read it. Two buffers; presenting hands the drawn one to the front.
class SwapChainPanel final : public Platform::Runtime::Object, public Platform::Graphics::IFrameSurface {
 public:
  std::shared_ptr<const Platform::Graphics::Bitmap> FrontBuffer() const override { return front_; }
  // The buffer being drawn; none before a presenter set the panel up.
  const std::shared_ptr<Platform::Graphics::Bitmap>& BackBuffer() const { return back_; }
  Platform::Graphics::SizeU BufferSize() const { return size_; }
  std::uint64_t PresentCount() const { return presents_; }
  Platform::Runtime::Event<>& Presented() override { return presented_; }

  // New buffers of `size`, transparent; the shown frame goes.
  void SetSwapChain(Platform::Graphics::SizeU size);
  void ReleaseSwapChain();
  // The back buffer becomes the front one and the other buffer is drawn next.
  void Present();

 private:
  std::shared_ptr<Platform::Graphics::Bitmap> front_;
  std::shared_ptr<Platform::Graphics::Bitmap> back_;
  Platform::Graphics::SizeU size_;
  std::uint64_t presents_ = 0;
  Platform::Runtime::Event<> presented_;
};

}  // namespace Inkora
