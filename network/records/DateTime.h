#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace LumivaPro::Network {

// A date and time as the backend writes it: ISO 8601, "2021-03-04T05:06:07.890Z", with an
// offset ("+02:00") or none (read as UTC), or a date alone.
class DateTime {
 public:
  using TimePoint = std::chrono::sys_time<std::chrono::milliseconds>;

  DateTime() = default;
  explicit DateTime(TimePoint value) : value_(value) {}

  // Fails with a format error on any other text.
  static DateTime Parse(std::string_view text);
  // UTC, "2021-03-04T05:06:07.890Z".
  std::string ToString() const;

  TimePoint Value() const { return value_; }

  friend bool operator==(const DateTime&, const DateTime&) = default;

 private:
  TimePoint value_{};
};

}  // namespace LumivaPro::Network
