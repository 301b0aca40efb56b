/*
 * Turns one value of a parsed document into typed C++ values, or into a JsonException that says
 * why it does not fit. Accessors check the value's kind or range before handing anything out, and
 * the array and object calls give child nodes to descend with. A node is only a pointer into the
 * nlohmann tree, so nodes, strings and keys obtained here must not outlive that tree.
 */
#include "platform/json/Node.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "platform/json/JsonException.h"

namespace Platform::Json {

namespace {
using Value = nlohmann::ordered_json;

const Value& Of(const void* value) { return *static_cast<const Value*>(value); }

// 2^63 as a double: the first value past the int64 and the largest exact bound for comparisons.
constexpr double kTwoTo63 = 9223372036854775808.0;

// The document keeps every number whose text stands for an exact 64-bit integer as an integer, so
// a floating value left is a fraction or an integer out of range. Its double cannot tell which
// (2147483647.0000001 reads as 2147483647), so only its size chooses the message.
[[noreturn]] void RefuseAsInteger(const Value& value, double low, double high) {
  double d = value.get<double>();
  // The bounds themselves count as out of range, because rounding lands on them:
  // -9223372036854775809 becomes exactly -2^63 as a double. With the unsigned bounds, -0.5 is out
  // of range and 0.5 is not an integer.
  if (d <= low || d >= high) throw JsonException("The number " + value.dump() + " is out of range.");
  throw JsonException("The number " + value.dump() + " is not an integer.");
}
}  // namespace

Node::Kind Node::GetKind() const noexcept {
  switch (Of(value_).type()) {
    case Value::value_t::boolean: return Kind::Boolean;
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned: return Kind::Integer;
    case Value::value_t::number_float: return Kind::Float;
    case Value::value_t::string: return Kind::String;
    case Value::value_t::array: return Kind::Array;
    case Value::value_t::object: return Kind::Object;
    default: return Kind::Null;
  }
}

std::string_view Node::KindName() const noexcept {
  switch (GetKind()) {
    case Kind::Null: return "null";
    case Kind::Boolean: return "a boolean";
    case Kind::Integer:
    case Kind::Float: return "a number";
    case Kind::String: return "a string";
    case Kind::Array: return "an array";
    case Kind::Object: return "an object";
  }
  return "null";
}

void Node::Mismatch(std::string_view expected) const {
  throw JsonException("Expected " + std::string(expected) + ", found " + std::string(KindName()) + ".");
}

bool Node::GetBool() const {
  if (GetKind() != Kind::Boolean) Mismatch("a boolean");
  return Of(value_).get<bool>();
}

std::int64_t Node::GetInteger(std::int64_t min, std::int64_t max) const {
  const Value& value = Of(value_);
  std::int64_t result = 0;
  // Asked first because the library's is_number_integer is also true for unsigned values.
  if (value.is_number_unsigned()) {
    auto u = value.get<std::uint64_t>();
    // Checked before the cast: 9223372036854775808 would otherwise turn negative and could pass a
    // wide range.
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      throw JsonException("The number " + value.dump() + " is out of range.");
    }
    result = static_cast<std::int64_t>(u);
  } else if (value.is_number_integer()) {
    result = value.get<std::int64_t>();
  } else if (value.is_number_float()) {
    RefuseAsInteger(value, -kTwoTo63, kTwoTo63);
  } else {
    Mismatch("an integer");
  }
  // Narrower targets are enforced here: with min -128 and max 127, 200 is refused.
  if (result < min || result > max) throw JsonException("The number " + value.dump() + " is out of range.");
  return result;
}

std::uint64_t Node::GetUnsigned(std::uint64_t max) const {
  const Value& value = Of(value_);
  std::uint64_t result = 0;
  if (value.is_number_unsigned()) {
    result = value.get<std::uint64_t>();
  } else if (value.is_number_integer()) {
    auto i = value.get<std::int64_t>();
    // Without this, -1 would be cast to 18446744073709551615 and pass the largest max.
    if (i < 0) throw JsonException("The number " + value.dump() + " is out of range.");
    result = static_cast<std::uint64_t>(i);
  } else if (value.is_number_float()) {
    RefuseAsInteger(value, 0, 2 * kTwoTo63);
  } else {
    Mismatch("an integer");
  }
  if (result > max) throw JsonException("The number " + value.dump() + " is out of range.");
  return result;
}

double Node::GetDouble() const {
  const Value& value = Of(value_);
  if (!value.is_number()) Mismatch("a number");
  // Integers convert too, rounded past 2^53: 9007199254740993 gives 9007199254740992.
  double d = value.get<double>();
  if (!std::isfinite(d)) throw JsonException("The number is out of range.");
  return d;
}

const std::string& Node::GetString() const {
  if (GetKind() != Kind::String) Mismatch("a string");
  return Of(value_).get_ref<const std::string&>();
}

std::size_t Node::Size() const {
  if (GetKind() != Kind::Array) Mismatch("an array");
  return Of(value_).size();
}

Node Node::At(std::size_t index) const {
  // Size() also refuses anything but an array, and the bound matters because the library's const
  // operator[] does not check it.
  if (index >= Size()) throw JsonException("The array has no element " + std::to_string(index) + ".");
  return Node(&Of(value_)[index]);
}

std::size_t Node::MemberCount() const {
  if (GetKind() != Kind::Object) Mismatch("an object");
  return Of(value_).size();
}

std::pair<std::string_view, Node> Node::MemberAt(std::size_t index) const {
  if (index >= MemberCount()) throw JsonException("The object has no member " + std::to_string(index) + ".");
  const auto& members = Of(value_).get_ref<const Value::object_t&>();
  // Members of an ordered_json object lie in a vector, so this is a direct step to the member, not
  // a search.
  const auto& member = *(members.begin() + static_cast<std::ptrdiff_t>(index));
  return {member.first, Node(&member.second)};
}

std::optional<Node> Node::Find(std::string_view name) const {
  if (GetKind() != Kind::Object) Mismatch("an object");
  const auto& members = Of(value_).get_ref<const Value::object_t&>();
  // Names compare byte for byte and the first match wins. A member holding null is still found;
  // only an absent one gives nullopt.
  for (const auto& member : members) {
    if (member.first == name) return Node(&member.second);
  }
  return std::nullopt;
}

// The library leaves "/" unescaped, and Writer::Raw relies on that when it adds its own
// backslashes.
std::string Node::ToJson() const { return Of(value_).dump(); }

}  // namespace Platform::Json
