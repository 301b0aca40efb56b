#pragma once

#include "platform/runtime/Object.h"

namespace Inkora {

// Base of the engine classes that can be closed early: the first Dispose runs the teardown,
// later ones do nothing, and from then on every member refuses with an object-disposed error.
class Closable : public Platform::Runtime::Object {
 public:
  void Dispose();
  bool IsDisposed() const noexcept { return disposed_; }

 protected:
  void ThrowIfDisposed() const;
  // Releases what the object holds; runs once, on the first Dispose.
  virtual void Teardown() {}

 private:
  bool disposed_ = false;
};

}  // namespace Inkora
