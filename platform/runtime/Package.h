#pragma once

#include <cstdint>
#include <string>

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

// Identity of the installed application package.
class Package {
 public:
  static PackageVersion Version();
};

}  // namespace Platform::Runtime
