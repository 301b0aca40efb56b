#pragma once

#include "engine/core/Closable.h"
#include "platform/runtime/IDisposable.h"
#include "platform/runtime/Object.h"

namespace Inkora {

// A vector brush with nothing to draw yet: construction and disposal only.
class XVectorBrush final : public Closable, public Platform::Runtime::IDisposable {
 public:
  void Dispose() override { Closable::Dispose(); }
};

}  // namespace Inkora
