#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/runtime/Value.h"

namespace LumivaPro::Editor {

// How the numbers of a placement text are apart: templates join them with one blank each, and
// "PositionAndSize" may use any white space.
enum class NumberSeparator { SingleBlank, WhiteSpace };

// The values of a resource's settings bag that are texts of numbers or colours, read as the
// system writes them: numbers in the invariant culture, whatever the user's.
class SettingsValues {
 public:
  using Pair = std::pair<float, float>;

  // The parts of a placement text; a single blank apart gives empty parts where blanks meet.
  static std::vector<std::string_view> Parts(std::string_view text, NumberSeparator separator);

  // The first two parts of `text`, as finite numbers; none when there are fewer than two parts or
  // either is not a finite number.
  static std::optional<Pair> TwoNumbers(std::string_view text, NumberSeparator separator);
  // A colour stored as a colour, or as a text of hexadecimal digits (alpha 255). Another value is
  // an invalid-cast error; a text of no colour a format error.
  static Platform::Graphics::Color ColorOf(const Platform::Runtime::Value& value);
  // Records that `key` was skipped and why, in the application's log.
  static void LogSkipped(std::string_view key, std::string_view reason);
};

}  // namespace LumivaPro::Editor
