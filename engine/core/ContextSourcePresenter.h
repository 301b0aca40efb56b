#pragma once

#include <functional>
#include <memory>

#include "engine/core/Closable.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Size.h"

namespace Inkora {

class DrawingContext;

// Where a drawing context's output goes. Binding points the context at the presenter's surface;
// presenting shows what was drawn there. The base does neither.
class ContextSourcePresenter : public Closable {
 public:
  virtual void Present(DrawingContext& context);
  virtual Platform::Graphics::Size Size() const { return {}; }
  // The completion is released without being called by every presenter here.
  virtual void Bind(DrawingContext& context, std::function<void()> completion);
  virtual std::shared_ptr<Platform::Graphics::Bitmap> Target() const { return {}; }
};

}  // namespace Inkora
