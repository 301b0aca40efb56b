#pragma once

#include <string>

#include "platform/runtime/Exceptions.h"

namespace Platform::Globalization {

class TimeZoneNotFoundException : public Runtime::Exception {
 public:
  using Runtime::Exception::Exception;
  PLATFORM_EXCEPTION_TYPE_NAME(TimeZoneNotFoundException)
};

class TimeZoneInfo {
 public:
  // The IANA id of the system's zone ("Europe/Berlin"), from TZ, /etc/localtime or /etc/timezone.
  // Fails with TimeZoneNotFoundException when none of them names a zone the database knows.
  static std::string SystemTimeZoneId();
  static bool IsKnown(const std::string& ianaId);
};

}  // namespace Platform::Globalization
