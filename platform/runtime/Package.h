#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform::Runtime {

struct PackageVersion {
  std::uint16_t Major = 0;
  std::uint16_t Minor = 0;
  std::uint16_t Build = 0;
  std::uint16_t Revision = 0;

  // "major.minor.build.revision"
  std::string ToString() const;
  friend bool operator==(const PackageVersion&, const PackageVersion&) = default;
};

// The values are the ones stored files and peers know.
enum class ProcessorArchitecture : std::int32_t {
  X86 = 0,
  Arm = 5,
  X64 = 9,
  Neutral = 11,
  Arm64 = 12,
  Unknown = 65535,
};

// "X86", "Arm", "X64", "Neutral", "Arm64", "Unknown".
std::string_view ProcessorArchitectureName(ProcessorArchitecture architecture) noexcept;
// From a machine name as uname reports it: x86_64 → X64, aarch64 → Arm64, i386 … i686 → X86,
// arm… → Arm; Unknown for the rest.
ProcessorArchitecture ProcessorArchitectureFromMachine(std::string_view machine) noexcept;

// Identity of the installed application package.
class Package {
 public:
  static PackageVersion Version();
  // The machine's architecture: the package is built for the machine it runs on.
  static ProcessorArchitecture Architecture();
};

}  // namespace Platform::Runtime
