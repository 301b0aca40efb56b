/*
 * Finds the user's region by asking ICU for the country part of each preferred language in turn.
 */
#include "platform/globalization/RegionInfo.h"

#include <unicode/locid.h>

#include <algorithm>

#include "platform/globalization/ApplicationLanguages.h"
#include "platform/runtime/Ascii.h"

namespace Platform::Globalization {

RegionInfo::RegionInfo(std::string twoLetterCode) : code_(Runtime::Ascii::ToUpper(twoLetterCode)) {}

RegionInfo RegionInfo::CurrentRegion() {
  for (const auto& tag : ApplicationLanguages::PreferredLanguages()) {
    UErrorCode status = U_ZERO_ERROR;
    auto locale = icu::Locale::forLanguageTag(tag, status);
    std::string country = U_SUCCESS(status) ? locale.getCountry() : "";
    // Passes over tags without a country and those with a three-digit area, such as "es-419".
    if (country.size() == 2) return RegionInfo(country);
  }
  return RegionInfo("US");
}

}  // namespace Platform::Globalization
