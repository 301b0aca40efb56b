#pragma once

#include <functional>
#include <memory>

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Geometry.h"
#include "platform/runtime/Object.h"

namespace Inkora {

class DrawingContext;

// Two replaceable functions the eraser brushes fill: one makes a geometry for a context, the
// other draws a geometry on a device context. Both are empty at first; calling an empty one
// fails with a bad function call.
class DrawingBase final : public Platform::Runtime::Object {
 public:
  using GeometryFunction = std::function<std::shared_ptr<Platform::Graphics::Geometry>(DrawingContext&)>;
  using Renderer = std::function<void(Platform::Graphics::DeviceContext&, const Platform::Graphics::Geometry&)>;

  void Geometry(GeometryFunction function) { geometry_ = std::move(function); }
  void Render(Renderer renderer) { renderer_ = std::move(renderer); }

  std::shared_ptr<Platform::Graphics::Geometry> InvokeWithContext(DrawingContext& context) const {
    return geometry_(context);
  }
  void InvokeCallbackPair(Platform::Graphics::DeviceContext& deviceContext,
                          const Platform::Graphics::Geometry& geometry) const {
    renderer_(deviceContext, geometry);
  }

 private:
  GeometryFunction geometry_;
  Renderer renderer_;
};

}  // namespace Inkora
