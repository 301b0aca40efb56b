#pragma once

#include "platform/runtime/Exceptions.h"

namespace Inkora::detail {

// The closed state of an engine object: set once by Dispose, after which every member refuses.
class ClosedFlag {
 public:
  // True the first time only, so teardown runs once.
  bool Close() noexcept {
    const bool first = !closed_;
    closed_ = true;
    return first;
  }
  bool IsClosed() const noexcept { return closed_; }
  void ThrowIfClosed(const char* className) const {
    if (closed_) throw Platform::Runtime::ObjectDisposedException(className);
  }

 private:
  bool closed_ = false;
};

}  // namespace Inkora::detail
