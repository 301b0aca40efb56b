/*
 * Turns the texts and boxed values of a settings bag into numbers and colours. TwoNumbers cuts its
 * text with Parts and passes the first two pieces through FiniteNumber, so one bad piece rejects
 * the pair. Bad input gives an empty result there, while ColorOf throws.
 */
#include "editor/document/SettingsValues.h"

#include <cmath>

#include "platform/globalization/NumberText.h"
#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"
#include "shell/LogManager.h"
#include "shell/extensions/Ext.h"

namespace LumivaPro::Editor {

std::vector<std::string_view> SettingsValues::Parts(std::string_view text, NumberSeparator separator) {
  std::vector<std::string_view> parts;
  // Two blanks in a row in "1  2" give "1", "" and "2" here, but "1" and "2" with WhiteSpace. An
  // empty text gives one empty part.
  if (separator == NumberSeparator::SingleBlank) {
    std::size_t start = 0;
    while (true) {
      const auto end = text.find(' ', start);
      parts.push_back(text.substr(start, end - start));
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
    return parts;
  }
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && Platform::Runtime::Ascii::IsSpace(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !Platform::Runtime::Ascii::IsSpace(text[i])) ++i;
    // Trailing white space leaves i equal to start, so no empty part is added.
    if (i > start) parts.push_back(text.substr(start, i - start));
  }
  return parts;
}

namespace {

std::optional<float> FiniteNumber(std::string_view text) {
  double value = 0;
  if (!Platform::Globalization::TryParseInvariantDouble(text, value)) return std::nullopt;
  const auto number = static_cast<float>(value);
  // Checked after narrowing, because 1e300 is finite as a double but beyond the range of float.
  if (!std::isfinite(number)) return std::nullopt;
  return number;
}

}  // namespace

std::optional<SettingsValues::Pair> SettingsValues::TwoNumbers(std::string_view text, NumberSeparator separator) {
  const auto parts = Parts(text, separator);
  if (parts.size() < 2) return std::nullopt;
  const auto first = FiniteNumber(parts[0]);
  const auto second = FiniteNumber(parts[1]);
  if (!first || !second) return std::nullopt;
  return Pair{*first, *second};
}

Platform::Graphics::Color SettingsValues::ColorOf(const Platform::Runtime::Value& value) {
  if (auto color = value.TryGet<Platform::Graphics::Color>()) return *color;
  return Lumiva::Extensions::Ext::ToColor(value.As<std::string>(), 255);
}

void SettingsValues::LogSkipped(std::string_view key, std::string_view reason) {
  // The exception is built but not thrown, so the caller carries on after the entry.
  LumivaPro::Managers::LogManager::LogError(std::make_exception_ptr(Platform::Runtime::FormatException(
      "The setting '" + std::string(key) + "' was skipped: " + std::string(reason))));
}

}  // namespace LumivaPro::Editor
