#include "platform/runtime/CheckedTruncate.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/runtime/Exceptions.h"

namespace Platform::Runtime::detail {

void ThrowUntruncatable(std::string_view argument, long double value, std::string_view target) {
  const std::string name(argument);
  if (!std::isfinite(value)) {
    throw ArgumentException(name + " must be a finite number to become an integer", name);
  }
  // The shortest text that reads back as the value, whatever the process locale.
  char text[64];
  const auto written = std::to_chars(std::begin(text), std::end(text), value);
  throw ArgumentOutOfRangeException(
      name, std::string(text, written.ptr) + " is beyond the range of " + std::string(target) + " for " + name);
}

}  // namespace Platform::Runtime::detail
