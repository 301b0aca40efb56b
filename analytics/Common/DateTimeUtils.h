#pragma once

#include <string>

namespace LumivaPro::Analytics::Common {

// The current Unix time (UTC, from the process clock) as decimal text.
class DateTimeUtils final {
 public:
  DateTimeUtils() = delete;
  // Whole seconds, rounded; an exact half goes to the even second.
  static std::string GetTimestamp();
  // Whole milliseconds, the fraction cut off.
  static std::string GetTimestampMs();
};

}  // namespace LumivaPro::Analytics::Common
