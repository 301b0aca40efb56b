/*
 * Converts bound values for display by first reducing them to text and then reading that text.
 * TextOf takes the value in, ParseBool or an enumeration parse interprets the result, and each
 * converter picks its own fallback when that fails. Only the brush converter holds state, its two
 * brushes; the others work from their arguments alone.
 */
#include "shell/controls/ValueConverters.h"

#include <cstdint>
#include <optional>

#include "platform/globalization/CultureInfo.h"
#include "platform/runtime/Ascii.h"
#include "platform/runtime/Type.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/Colors.h"
#include "platform/ui/core/Orientation.h"
#include "platform/ui/core/Visibility.h"

namespace Lumiva::Converters {

using Platform::Runtime::Value;
using Platform::UI::Orientation;
using Platform::UI::Visibility;

namespace {

// The value's own text; null gives none.
std::optional<std::string> TextOf(const Value& value) {
  // No text differs from an empty text here; callers that need a plain string merge the two with
  // value_or.
  if (value.IsEmpty()) return std::nullopt;
  if (auto text = value.TryGet<std::string>()) return *text;
  // ParseBool ignores letter case, so these spellings read back as the same boolean.
  if (auto flag = value.TryGet<bool>()) return std::string(*flag ? "True" : "False");
  // Shown to a person, so in the user's culture.
  auto culture = Platform::Globalization::CultureInfo::CurrentCulture();
  if (auto number = value.TryGet<int>()) return culture.NumberText(static_cast<std::int64_t>(*number));
  if (auto number = value.TryGet<std::int64_t>()) return culture.NumberText(*number);
  if (auto number = value.TryGet<double>()) return culture.NumberText(*number);
  if (auto number = value.TryGet<float>()) return culture.NumberText(*number);
  // With the member name as text, a Visibility value and its written name take the same path in
  // ConvertBack.
  if (auto visibility = value.TryGet<Visibility>()) return Platform::Runtime::EnumMemberName(*visibility);
  if (auto orientation = value.TryGet<Orientation>()) return Platform::Runtime::EnumMemberName(*orientation);
  // A null object pointer falls through and counts as no text.
  if (auto object = value.TryGet<std::shared_ptr<Platform::Runtime::Object>>(); object && *object)
    return (*object)->ToString();
  // A type not listed above is treated like null, so the converter falls back instead of failing.
  return std::nullopt;
}

// As the platform reads booleans: "true" or "false" in any letter case, blanks around allowed.
std::optional<bool> ParseBool(const std::optional<std::string>& text) {
  // Three outcomes matter: true, false and unreadable. The number 1 becomes "1", which is neither
  // word, so it is unreadable and not true.
  if (!text) return std::nullopt;
  auto trimmed = Platform::Runtime::Ascii::Trim(*text);
  if (Platform::Runtime::Ascii::EqualsIgnoreCase(trimmed, "true")) return true;
  if (Platform::Runtime::Ascii::EqualsIgnoreCase(trimmed, "false")) return false;
  return std::nullopt;
}

}  // namespace

// The brushes are made once and handed out by every Convert, so a change to one of them shows
// wherever it is in use.
BoolToBrushColorConverter::BoolToBrushColorConverter()
    : _red(std::make_shared<Platform::UI::SolidColorBrush>(Platform::UI::Colors::Red())),
      _black(std::make_shared<Platform::UI::SolidColorBrush>(Platform::UI::Color::FromArgb(255, 20, 20, 20))) {}

Value BoolToBrushColorConverter::Convert(const Value& value, std::type_index, const Value&, const std::string&) {
  // Comparing the optional with true makes an unreadable value take the dark brush.
  return ParseBool(TextOf(value)) == true ? _red : _black;
}

Value BoolToBrushColorConverter::ConvertBack(const Value&, std::type_index, const Value&, const std::string&) {
  return true;
}

Value BoolToVisibilityConverter::Convert(const Value& value, std::type_index, const Value&, const std::string&) {
  return ParseBool(TextOf(value)) == true ? Visibility::Visible : Visibility::Collapsed;
}

Value BoolToVisibilityConverter::ConvertBack(const Value& value, std::type_index, const Value&, const std::string&) {
  auto text = TextOf(value);
  return text && Platform::Runtime::ParseEnumMember<Visibility>(*text) == Visibility::Visible;
}

// Not the plain negation of BoolToVisibilityConverter: "abc" is neither true nor false, so both
// converters collapse it.
Value BoolToVisibilityReverceConverter::Convert(const Value& value, std::type_index, const Value&, const std::string&) {
  return ParseBool(TextOf(value)) == false ? Visibility::Visible : Visibility::Collapsed;
}

Value BoolToVisibilityReverceConverter::ConvertBack(const Value& value, std::type_index, const Value&,
                                                    const std::string&) {
  auto text = TextOf(value);
  // Without text the result is false before any parse; a name that does not parse also differs
  // from Collapsed.
  return text && Platform::Runtime::ParseEnumMember<Visibility>(*text) == Visibility::Collapsed;
}

Value StringWithPrecentConverter::Convert(const Value& value, std::type_index, const Value&, const std::string&) {
  auto text = TextOf(value).value_or(std::string());
  // Keeps a null or empty value from showing as a lone percent sign.
  if (text.empty()) return std::string();
  return text + "%";
}

Value StringWithPrecentConverter::ConvertBack(const Value& value, std::type_index, const Value&, const std::string&) {
  auto text = TextOf(value).value_or(std::string());
  // Removes every percent sign, not just a trailing one, so "7%5%" gives "75". The result stays a
  // text and is not checked to be a number.
  std::erase(text, '%');
  return text;
}

Value StringToOrientationConverter::Convert(const Value& value, std::type_index, const Value&, const std::string&) {
  auto text = TextOf(value);
  if (!text) return Orientation::Horizontal;
  // Covers a text that names no member; the line above covers a value that has no text.
  return Platform::Runtime::ParseEnumMember<Orientation>(*text).value_or(Orientation::Horizontal);
}

Value StringToOrientationConverter::ConvertBack(const Value& value, std::type_index, const Value&, const std::string&) {
  // An Orientation value comes back as its member name, null as an empty text.
  return TextOf(value).value_or(std::string());
}

}  // namespace Lumiva::Converters

PLATFORM_TYPE(Lumiva::Converters::BoolToBrushColorConverter) {}
PLATFORM_TYPE(Lumiva::Converters::BoolToVisibilityConverter) {}
PLATFORM_TYPE(Lumiva::Converters::BoolToVisibilityReverceConverter) {}
PLATFORM_TYPE(Lumiva::Converters::StringWithPrecentConverter) {}
PLATFORM_TYPE(Lumiva::Converters::StringToOrientationConverter) {}
