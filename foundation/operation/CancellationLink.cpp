/*
 * Ties the link to its parent through a callback holding its own source copy.
 */
#include "foundation/operation/CancellationLink.h"

namespace Lumiva::Operation {

CancellationLink::CancellationLink(const Platform::Threading::CancellationToken& parent) {
  registration_ = parent.Register([source = source_]() mutable { source.Cancel(); });
}

}  // namespace Lumiva::Operation
