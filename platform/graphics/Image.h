#pragma once

#include <cstdint>
#include <memory>

#include "platform/graphics/Types.h"
#include "platform/runtime/Object.h"

namespace Platform::Graphics {

class Bitmap;

// Pixels that cover part of an image: `bitmap` (none when nothing is visible there), whose
// top-left corner sits at `origin` in the image's space. The bitmap's DPI gives its scale.
struct ImagePixels {
  std::shared_ptr<const Bitmap> bitmap;
  PointF origin;
};

// Something a device context can draw: a bitmap, or the output of an effect graph that is only
// computed when it is drawn, and only over the part that is needed.
class Image : public Runtime::Object {
 public:
  // Where the image can have visible pixels, in DIPs of its own space, when drawn at the given
  // DPI (effects work at the drawing context's DPI; a bitmap's bounds do not depend on it).
  virtual RectF Bounds(float dpiX, float dpiY) const = 0;

  // Pixels covering at least `area` (DIPs of the image's space) at the given DPI.
  virtual ImagePixels Realize(const RectF& area, float dpiX, float dpiY) const = 0;

  // Equal between two calls only when the pixels cannot have changed in between; effects key
  // their cached output on it. Images that cannot tell return a new value at every call.
  virtual std::uint64_t ContentVersion() const { return NewVersion(); }

  // A value never handed out before, greater than every earlier one, from any thread.
  static std::uint64_t NewVersion();
};

}  // namespace Platform::Graphics
