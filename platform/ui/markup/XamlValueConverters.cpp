/*
 * Converts attribute text and bound values to the type a property needs, through a registry that
 * maps a type to a function reading text. FromText uses the registered converter, or the member
 * names when the type is an enumeration. Coerce serves values that already have a type: it handles
 * numbers and booleans itself and sends strings through FromText. The first lookup fills in the
 * built-in converters, and Register relies on this so that its own entry comes after them.
 */
#include "platform/ui/markup/XamlValueConverters.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/globalization/NumberText.h"
#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/media/Brush.h"
#include "platform/ui/shapes/Geometry.h"
#include "platform/ui/core/Color.h"
#include "platform/ui/core/CornerRadius.h"
#include "platform/ui/layout/GridLength.h"
#include "platform/ui/core/Point.h"
#include "platform/ui/core/Rect.h"
#include "platform/ui/core/Size.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/core/Thickness.h"

namespace Platform::UI {

using Runtime::Value;

namespace {

// Made on first use and not deleted, so converters can be registered from static initializers in
// any source file, whatever their order.
struct Registry {
  std::mutex mutex;
  std::unordered_map<std::type_index, XamlValueConverters::Converter> converters;

  static Registry& Instance() {
    static auto* registry = new Registry();
    return *registry;
  }
};

[[noreturn]] void ThrowBad(std::string_view text, std::string_view what) {
  throw Runtime::FormatException("\"" + std::string(text) + "\" is not " + std::string(what) + ".");
}

// "Auto" in any case becomes NaN, while "NaN" and the infinities must be spelled exactly so. The
// float converter reads through here too.
double Number(std::string_view text) {
  text = Runtime::Ascii::Trim(text);
  if (Runtime::Ascii::EqualsIgnoreCase(text, "Auto") || text == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (text == "Infinity") return std::numeric_limits<double>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
  return Globalization::ParseInvariantDouble(text);
}

// Parses as a double and then demands a whole number, so "3.0" gives 3 while "3.5" fails. For a
// uint8_t, "300" fails as above 255. NaN is refused as well, since it is unequal to its own floor.
template <class I>
I Integer(std::string_view text) {
  double value = Globalization::ParseInvariantDouble(Runtime::Ascii::Trim(text));
  if (value != std::floor(value) || value < static_cast<double>(std::numeric_limits<I>::min()) ||
      value > static_cast<double>(std::numeric_limits<I>::max()))
    ThrowBad(text, "a whole number in range");
  return static_cast<I>(value);
}

// "1", "1,2" or "1,2,3,4" (commas or blanks between).
std::vector<double> Numbers(std::string_view text, std::string_view what) {
  // For "1, 2 3" the first pass reads 1 and drops the comma, the second reads 2 up to the blank,
  // and the third reads 3. Empty text gives an empty list, so the callers must check the count.
  std::vector<double> values;
  std::string_view rest = text;
  while (true) {
    rest = Runtime::Ascii::Trim(rest);
    if (rest.empty()) break;
    std::size_t end = 0;
    while (end < rest.size() && rest[end] != ',' && !Runtime::Ascii::IsSpace(rest[end])) ++end;
    double value = 0;
    if (!Globalization::TryParseInvariantDouble(rest.substr(0, end), value)) ThrowBad(text, what);
    values.push_back(value);
    rest.remove_prefix(end);
    rest = Runtime::Ascii::Trim(rest);
    // Drops one comma at most; a second one stays in front of the next number and makes that piece
    // empty.
    if (!rest.empty() && rest.front() == ',') rest.remove_prefix(1);
  }
  return values;
}

bool Boolean(std::string_view text) {
  text = Runtime::Ascii::Trim(text);
  if (Runtime::Ascii::EqualsIgnoreCase(text, "true")) return true;
  if (Runtime::Ascii::EqualsIgnoreCase(text, "false")) return false;
  ThrowBad(text, "a boolean");
}

// Runs while Find holds the registry's mutex, so it writes to the map directly; calling Register
// from here would lock the same mutex twice.
void RegisterBuiltIns(std::unordered_map<std::type_index, XamlValueConverters::Converter>& map) {
  map[typeid(double)] = [](std::string_view t, const auto&) { return Value(Number(t)); };
  map[typeid(float)] = [](std::string_view t, const auto&) { return Value(static_cast<float>(Number(t))); };
  map[typeid(int)] = [](std::string_view t, const auto&) { return Value(Integer<int>(t)); };
  map[typeid(std::int64_t)] = [](std::string_view t, const auto&) { return Value(Integer<std::int64_t>(t)); };
  map[typeid(std::uint32_t)] = [](std::string_view t, const auto&) { return Value(Integer<std::uint32_t>(t)); };
  map[typeid(std::uint8_t)] = [](std::string_view t, const auto&) { return Value(Integer<std::uint8_t>(t)); };
  map[typeid(bool)] = [](std::string_view t, const auto&) { return Value(Boolean(t)); };
  map[typeid(std::string)] = [](std::string_view t, const auto&) { return Value(std::string(t)); };
  // A property that holds any value receives the text as a string, with its blanks kept.
  map[typeid(Value)] = [](std::string_view t, const auto&) { return Value(std::string(t)); };
  // One, two or four numbers pick the matching constructor; other counts, such as three or none,
  // fail.
  map[typeid(Thickness)] = [](std::string_view t, const auto&) {
    auto n = Numbers(t, "a thickness");
    if (n.size() == 1) return Value(Thickness(n[0]));
    if (n.size() == 2) return Value(Thickness(n[0], n[1]));
    if (n.size() == 4) return Value(Thickness(n[0], n[1], n[2], n[3]));
    ThrowBad(t, "a thickness");
  };
  map[typeid(CornerRadius)] = [](std::string_view t, const auto&) {
    auto n = Numbers(t, "a corner radius");
    if (n.size() == 1) return Value(CornerRadius(n[0]));
    if (n.size() == 4) return Value(CornerRadius(n[0], n[1], n[2], n[3]));
    ThrowBad(t, "a corner radius");
  };
  map[typeid(GridLength)] = [](std::string_view t, const auto&) { return Value(GridLength::Parse(Runtime::Ascii::Trim(t))); };
  map[typeid(Color)] = [](std::string_view t, const auto&) { return Value(Color::Parse(Runtime::Ascii::Trim(t))); };
  map[typeid(std::shared_ptr<Brush>)] = [](std::string_view t, const auto&) {
    // The cast makes the value hold a shared_ptr<Brush>, the type this converter is registered
    // for, rather than the derived pointer. Each conversion makes a new brush.
    return Value(std::static_pointer_cast<Brush>(std::make_shared<SolidColorBrush>(Color::Parse(Runtime::Ascii::Trim(t)))));
  };
  map[typeid(std::shared_ptr<SolidColorBrush>)] = [](std::string_view t, const auto&) {
    return Value(std::make_shared<SolidColorBrush>(Color::Parse(Runtime::Ascii::Trim(t))));
  };
  map[typeid(std::shared_ptr<Geometry>)] = [](std::string_view t, const auto&) { return Value(Geometry::Parse(t)); };
  map[typeid(Point)] = [](std::string_view t, const auto&) {
    auto n = Numbers(t, "a point");
    if (n.size() != 2) ThrowBad(t, "a point");
    return Value(Point{n[0], n[1]});
  };
  map[typeid(Size)] = [](std::string_view t, const auto&) {
    auto n = Numbers(t, "a size");
    // Negative extents are refused here and for rectangles, while a point's coordinates and a
    // rectangle's origin may be negative.
    if (n.size() != 2 || n[0] < 0 || n[1] < 0) ThrowBad(t, "a size");
    return Value(Size{n[0], n[1]});
  };
  map[typeid(Rect)] = [](std::string_view t, const auto&) {
    auto n = Numbers(t, "a rectangle");
    if (n.size() != 4 || n[2] < 0 || n[3] < 0) ThrowBad(t, "a rectangle");
    return Value(Rect(n[0], n[1], n[2], n[3]));
  };
  map[typeid(Runtime::Type)] = [](std::string_view t, const XamlValueConverters::TypeResolver& types) {
    // An empty resolver tests false, as when Coerce calls FromText without one; the name is then
    // looked up among the registered types.
    Runtime::Type type = types ? types(Runtime::Ascii::Trim(t)) : Runtime::Type::FindByName(t);
    if (!type) ThrowBad(t, "a known type");
    return Value(type);
  };
}

// The returned pointer outlives the lock. That holds because converters are not erased and an
// unordered_map keeps its elements in place when it rehashes.
const XamlValueConverters::Converter* Find(std::type_index type) {
  auto& registry = Registry::Instance();
  std::lock_guard lock(registry.mutex);
  if (registry.converters.empty()) RegisterBuiltIns(registry.converters);
  auto found = registry.converters.find(type);
  return found == registry.converters.end() ? nullptr : &found->second;
}

template <class T>
bool ReadNumber(const Value& value, double& out) {
  if (auto stored = value.TryGet<T>()) {
    out = static_cast<double>(*stored);
    return true;
  }
  return false;
}

// Tries the stored type against each number type in turn. Booleans are not among them, so Coerce
// does not treat true as 1.
bool AsNumber(const Value& value, double& out) {
  return ReadNumber<double>(value, out) || ReadNumber<float>(value, out) || ReadNumber<int>(value, out) ||
         ReadNumber<std::int64_t>(value, out) || ReadNumber<std::uint32_t>(value, out) ||
         ReadNumber<std::uint8_t>(value, out) || ReadNumber<std::size_t>(value, out);
}

// Cuts the fraction off, unlike Integer, which refuses one: 2.9 becomes 2 and -2.9 becomes -2. The
// range is checked before the cut, so 255.5 has no uint8_t value and -0.5 no uint32_t value. NaN
// and the infinities give nullopt.
template <class I>
std::optional<Value> ToInteger(double number) {
  if (!std::isfinite(number) || number < static_cast<double>(std::numeric_limits<I>::min()) ||
      number > static_cast<double>(std::numeric_limits<I>::max()))
    return std::nullopt;
  return Value(static_cast<I>(std::trunc(number)));
}

}  // namespace

void XamlValueConverters::Register(std::type_index type, Converter converter) {
  Find(type);  // the built-ins first, so that a registration may replace one
  auto& registry = Registry::Instance();
  // Locked only after Find has returned, since Find takes the same mutex. Without that call, a
  // first registration would leave the map non-empty and Find would skip the built-ins from then
  // on.
  std::lock_guard lock(registry.mutex);
  registry.converters[type] = std::move(converter);
}

// Answers by the same two routes as FromText, without needing a text: a registered converter, or a
// registered enumeration.
bool XamlValueConverters::CanConvert(std::type_index type) {
  if (Find(type)) return true;
  Runtime::Type registered = Runtime::Type::Of(type);
  return registered && registered.IsEnum();
}

std::optional<Value> XamlValueConverters::FromText(std::string_view text, std::type_index type, const TypeResolver& types) {
  // The lock is already released here, so a converter may itself look up or register converters.
  // One registered for an enumeration type goes before its member names.
  if (const auto* converter = Find(type)) return (*converter)(text, types);
  Runtime::Type registered = Runtime::Type::Of(type);
  if (registered && registered.IsEnum()) {
    const auto* member = registered.GetEnumMember(Runtime::Ascii::Trim(text));
    if (!member) ThrowBad(text, "a member of " + registered.FullName());
    return member->Boxed();
  }
  return std::nullopt;
}

std::optional<Value> XamlValueConverters::Coerce(const Value& value, std::type_index type) {
  // A target of type Value accepts whatever is stored, so no conversion is tried.
  if (type == typeid(Value) || value.Type() == type) return value;
  double number = 0;
  if (AsNumber(value, number)) {
    if (type == typeid(double)) return Value(number);
    if (type == typeid(float)) return Value(static_cast<float>(number));
    if (type == typeid(int)) return ToInteger<int>(number);
    if (type == typeid(std::int64_t)) return ToInteger<std::int64_t>(number);
    if (type == typeid(std::uint32_t)) return ToInteger<std::uint32_t>(number);
    if (type == typeid(std::uint8_t)) return ToInteger<std::uint8_t>(number);
    if (type == typeid(std::string)) return Value(Globalization::InvariantNumberText(number));
    // A number has no other targets: 1 does not become a Thickness, although the text "1" does.
    return std::nullopt;
  }
  if (type == typeid(std::string)) {
    // Boolean ignores case, so it reads these texts back.
    if (auto flag = value.TryGet<bool>()) return Value(std::string(*flag ? "True" : "False"));
    return std::nullopt;
  }
  if (auto text = value.TryGet<std::string>()) {
    try {
      return FromText(*text, type);
    } catch (const Runtime::Exception&) {
      // FromText throws for text it cannot read; here that becomes nullopt, the same answer as for
      // a type without a converter.
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace Platform::UI
