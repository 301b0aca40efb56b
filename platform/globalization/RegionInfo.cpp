#include "platform/globalization/RegionInfo.h"

#include <unicode/locid.h>

#include <algorithm>
#include <cctype>

#include "platform/globalization/ApplicationLanguages.h"

namespace Platform::Globalization {

RegionInfo::RegionInfo(std::string twoLetterCode) : code_(std::move(twoLetterCode)) {
  std::transform(code_.begin(), code_.end(), code_.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
}

RegionInfo RegionInfo::CurrentRegion() {
  for (const auto& tag : ApplicationLanguages::PreferredLanguages()) {
    UErrorCode status = U_ZERO_ERROR;
    auto locale = icu::Locale::forLanguageTag(tag, status);
    std::string country = U_SUCCESS(status) ? locale.getCountry() : "";
    if (country.size() == 2) return RegionInfo(country);
  }
  return RegionInfo("US");
}

}  // namespace Platform::Globalization
