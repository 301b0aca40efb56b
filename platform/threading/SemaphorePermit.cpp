/*
 * Gives the permit back on destruction if a gate is still held.
 */
#include "platform/threading/SemaphorePermit.h"

namespace Platform::Threading {

SemaphorePermit::~SemaphorePermit() {
  if (gate_) gate_->Release();
}

}  // namespace Platform::Threading
