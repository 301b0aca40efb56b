#pragma once

#include "engine/core/detail/ClosedFlag.h"
#include "platform/runtime/IDisposable.h"
#include "platform/runtime/Object.h"

namespace Inkora {

// A vector brush with nothing to draw yet: construction and disposal only.
class XVectorBrush final : public Platform::Runtime::Object, public Platform::Runtime::IDisposable {
 public:
  void Dispose() override { closed_.Close(); }
  bool IsDisposed() const noexcept { return closed_.IsClosed(); }

 private:
  detail::ClosedFlag closed_;
};

}  // namespace Inkora
