#pragma once

#include <string>

namespace Platform::Globalization {

class RegionInfo {
 public:
  explicit RegionInfo(std::string twoLetterCode);
  // The region of the user's first preferred language that names one; "US" when none does.
  static RegionInfo CurrentRegion();
  // Upper case, "DE".
  const std::string& TwoLetterISORegionName() const { return code_; }

 private:
  std::string code_;
};

}  // namespace Platform::Globalization
