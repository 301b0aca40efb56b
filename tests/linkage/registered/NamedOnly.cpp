// A registered class that no code refers to: only its name finds it.
#include "platform/runtime/Object.h"
#include "platform/runtime/TypeBuilder.h"

namespace Lumiva::Linkage {

class NamedOnly : public Platform::Runtime::Object {
 public:
  int Answer() const { return 42; }
};

}  // namespace Lumiva::Linkage

PLATFORM_TYPE(Lumiva::Linkage::NamedOnly) {
  type.Method("Answer", &Lumiva::Linkage::NamedOnly::Answer);
}
