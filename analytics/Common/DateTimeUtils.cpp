/*
 * Turns the process clock's current UTC time into decimal Unix text, in seconds or milliseconds,
 * both derived from one nanosecond reading.
 */
#include "analytics/Common/DateTimeUtils.h"

#include <chrono>

#include "platform/threading/Clock.h"

namespace LumivaPro::Analytics::Common {

namespace {

std::chrono::nanoseconds SinceEpoch() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
      Platform::Threading::Clock::Current()->UtcNow().time_since_epoch());
}

}  // namespace

std::string DateTimeUtils::GetTimestamp() {
  constexpr std::int64_t kSecond = 1'000'000'000;
  const std::int64_t ns = SinceEpoch().count();
  std::int64_t seconds = ns / kSecond;
  const std::int64_t rest = ns % kSecond;
  // 10.6 s becomes 11; on an exact half the parity of the seconds decides, so 10.5 s stays 10 and
  // 11.5 s becomes 12.
  if (rest > kSecond / 2 || (rest == kSecond / 2 && seconds % 2 != 0)) ++seconds;
  return std::to_string(seconds);
}

std::string DateTimeUtils::GetTimestampMs() {
  return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(SinceEpoch()).count());
}

}  // namespace LumivaPro::Analytics::Common
