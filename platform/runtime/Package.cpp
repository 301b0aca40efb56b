/*
 * Reports the package's version, fixed at build time, and the processor architecture, read from
 * the running system. The machine name from uname is mapped to an enumerator, which has a display
 * name of its own.
 */
#include "platform/runtime/Package.h"

#include <sys/utsname.h>

#include "PackageVersion.h"

namespace Platform::Runtime {

std::string PackageVersion::ToString() const {
  return std::to_string(Major) + "." + std::to_string(Minor) + "." + std::to_string(Build) + "." +
         std::to_string(Revision);
}

std::string_view ProcessorArchitectureName(ProcessorArchitecture architecture) noexcept {
  switch (architecture) {
    case ProcessorArchitecture::X86: return "X86";
    case ProcessorArchitecture::Arm: return "Arm";
    case ProcessorArchitecture::X64: return "X64";
    case ProcessorArchitecture::Neutral: return "Neutral";
    case ProcessorArchitecture::Arm64: return "Arm64";
    case ProcessorArchitecture::Unknown: break;
  }
  // Reached by Unknown and also by a number that matches no enumerator, such as one cast from
  // stored data.
  return "Unknown";
}

ProcessorArchitecture ProcessorArchitectureFromMachine(std::string_view machine) noexcept {
  if (machine == "x86_64" || machine == "amd64") return ProcessorArchitecture::X64;
  // Must come before the "arm" prefix test below, which would otherwise take "arm64" for 32-bit
  // Arm.
  if (machine == "aarch64" || machine == "arm64") return ProcessorArchitecture::Arm64;
  // Accepts i386 to i686: "i686" has four characters, ends in "86" and has '6' in second place,
  // while "i786" falls through.
  if (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86" && machine[1] >= '3' &&
      machine[1] <= '6')
    return ProcessorArchitecture::X86;
  // armv7l, armv6l, armhf, …
  if (machine.starts_with("arm")) return ProcessorArchitecture::Arm;
  return ProcessorArchitecture::Unknown;
}

PackageVersion Package::Version() {
  return {LUMIVA_VERSION_MAJOR, LUMIVA_VERSION_MINOR, LUMIVA_VERSION_BUILD, LUMIVA_VERSION_REVISION};
}

ProcessorArchitecture Package::Architecture() {
  // Initialised once, on the first call, even when threads race; a failed uname is therefore
  // remembered as Unknown too.
  static const ProcessorArchitecture architecture = [] {
    utsname names{};
    return uname(&names) == 0 ? ProcessorArchitectureFromMachine(names.machine)
                              : ProcessorArchitecture::Unknown;
  }();
  return architecture;
}

}  // namespace Platform::Runtime
