#include "platform/globalization/TimeZoneInfo.h"

#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Platform::Globalization {

namespace {

std::string AfterZoneInfo(const std::string& path) {
  const std::string marker = "zoneinfo/";
  auto at = path.find(marker);
  return at == std::string::npos ? std::string() : path.substr(at + marker.size());
}

std::string Trim(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.erase(0, 1);
  return text;
}

}  // namespace

bool TimeZoneInfo::IsKnown(const std::string& ianaId) {
  if (ianaId.empty()) return false;
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString canonical;
  UBool isSystem = false;
  icu::TimeZone::getCanonicalID(icu::UnicodeString::fromUTF8(ianaId), canonical, isSystem, status);
  return U_SUCCESS(status) && isSystem;
}

std::string TimeZoneInfo::SystemTimeZoneId() {
  std::string candidate;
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
      candidate = Trim(candidate);
    }
  }
  if (!IsKnown(candidate))
    throw TimeZoneNotFoundException("The system time zone could not be found.");
  return candidate;
}

std::string TimeZoneInfo::WindowsId(const std::string& ianaId) {
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString windows;
  icu::TimeZone::getWindowsID(icu::UnicodeString::fromUTF8(ianaId), windows, status);
  std::string out;
  if (U_SUCCESS(status)) windows.toUTF8String(out);
  return out;
}

}  // namespace Platform::Globalization
