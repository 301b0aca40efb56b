/*
 * Finds the IANA id of the system's time zone and checks ids against ICU's database.
 * SystemTimeZoneId builds one candidate, from TZ if that is set and otherwise from /etc/localtime
 * and then /etc/timezone. IsKnown has the last word: it decides whether the candidate is returned
 * or an exception is thrown.
 */
#include "platform/globalization/TimeZoneInfo.h"

#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/runtime/Ascii.h"

namespace Platform::Globalization {

namespace {

// "/usr/share/zoneinfo/Europe/Berlin" gives "Europe/Berlin"; a path without the marker gives an
// empty string, which counts as no candidate.
std::string AfterZoneInfo(const std::string& path) {
  const std::string marker = "zoneinfo/";
  auto at = path.find(marker);
  return at == std::string::npos ? std::string() : path.substr(at + marker.size());
}

std::string Trim(const std::string& text) { return std::string(Runtime::Ascii::Trim(text)); }

}  // namespace

bool TimeZoneInfo::IsKnown(const std::string& ianaId) {
  if (ianaId.empty()) return false;
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString canonical;
  UBool isSystem = false;
  icu::TimeZone::getCanonicalID(icu::UnicodeString::fromUTF8(ianaId), canonical, isSystem, status);
  // Success alone is not enough: ICU also normalises custom ids such as "GMT+3", and reports those
  // with isSystem false.
  return U_SUCCESS(status) && isSystem;
}

std::string TimeZoneInfo::SystemTimeZoneId() {
  std::string candidate;
  // A non-empty TZ is decisive: when it names no known zone the files are not tried and the call
  // throws.
  if (const char* tz = std::getenv("TZ"); tz && *tz) {
    candidate = tz;
    if (candidate.front() == ':') candidate.erase(0, 1);
    if (candidate.find("zoneinfo/") != std::string::npos) candidate = AfterZoneInfo(candidate);
  } else {
    std::error_code error;
    auto target = std::filesystem::read_symlink("/etc/localtime", error);
    if (!error) candidate = AfterZoneInfo(target.string());
    if (candidate.empty()) {
      std::ifstream file("/etc/timezone");
      std::getline(file, candidate);
      // A missing file leaves the candidate empty, which IsKnown rejects.
      candidate = Trim(candidate);
    }
  }
  if (!IsKnown(candidate))
    throw TimeZoneNotFoundException("The system time zone could not be found.");
  return candidate;
}

}  // namespace Platform::Globalization
