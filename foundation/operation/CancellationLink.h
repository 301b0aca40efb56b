#pragma once

#include "platform/threading/CancellationToken.h"

namespace Lumiva::Operation {

// A source that is cancelled with its parent token until Release. Unlike a disposed linked
// source it stays usable after Release, and it leaves nothing registered on the parent, so a
// long-lived caller token does not collect one registration per finished operation.
class CancellationLink {
 public:
  explicit CancellationLink(const Platform::Threading::CancellationToken& parent);

  const Platform::Threading::CancellationTokenSource& Source() const { return source_; }
  Platform::Threading::CancellationToken Token() const { return source_.Token(); }
  // Stops following the parent. Called once, when the operation ends.
  void Release() { registration_.Dispose(); }

 private:
  Platform::Threading::CancellationTokenSource source_;
  Platform::Threading::CancellationTokenRegistration registration_;
};

}  // namespace Lumiva::Operation
