/*
 * Runs the teardown once; the flag is set first, so a Dispose from inside Teardown returns at
 * once.
 */
#include "engine/core/Closable.h"

#include "platform/runtime/Exceptions.h"

namespace Inkora {

void Closable::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  Teardown();
}

void Closable::ThrowIfDisposed() const {
  if (disposed_) throw Platform::Runtime::ObjectDisposedException(ToString());
}

}  // namespace Inkora
