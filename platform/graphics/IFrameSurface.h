#pragma once

#include <memory>

#include "platform/graphics/Bitmap.h"
#include "platform/runtime/Event.h"

namespace Platform::Graphics {

// Where frames drawn elsewhere are shown from: the last presented frame, and word of each new
// one. The element tree shows a surface without knowing who draws it.
class IFrameSurface {
 public:
  virtual ~IFrameSurface() = default;

  // The last presented frame; none before the first present.
  virtual std::shared_ptr<const Bitmap> FrontBuffer() const = 0;
  // Raised after each present, on the presenting thread.
  virtual Runtime::Event<>& Presented() = 0;
};

}  // namespace Platform::Graphics
