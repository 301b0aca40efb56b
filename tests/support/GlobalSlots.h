#pragma once

#include "platform/runtime/GlobalSlot.h"

namespace Lumiva::Testing {

// Puts every process-wide slot (clock, services, current states) back as it was when the object
// was made: a member of a fixture, so that no test leaves its collaborators to the next one.
class RestoreGlobalSlots {
 public:
  RestoreGlobalSlots() : saved_(Platform::Runtime::GlobalSlots::SaveAll()) {}
  ~RestoreGlobalSlots() { saved_.Restore(); }
  RestoreGlobalSlots(const RestoreGlobalSlots&) = delete;
  RestoreGlobalSlots& operator=(const RestoreGlobalSlots&) = delete;

 private:
  Platform::Runtime::GlobalSlots::Saved saved_;
};

}  // namespace Lumiva::Testing
