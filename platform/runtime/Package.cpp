#include "platform/runtime/Package.h"

#include "PackageVersion.h"

namespace Platform::Runtime {

std::string PackageVersion::ToString() const {
  return std::to_string(Major) + "." + std::to_string(Minor) + "." + std::to_string(Build) + "." +
         std::to_string(Revision);
}

PackageVersion Package::Version() {
  return {LUMIVA_VERSION_MAJOR, LUMIVA_VERSION_MINOR, LUMIVA_VERSION_BUILD, LUMIVA_VERSION_REVISION};
}

}  // namespace Platform::Runtime
