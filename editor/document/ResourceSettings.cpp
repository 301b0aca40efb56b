/*
 * Keeps named values in insertion order and converts them on reading. The pairs sit in a vector
 * and a hash map gives each key's position in it, so lookup is quick and enumeration stays
 * ordered. The typed getters fetch through Stored, deal with null, text and boolean, and leave the
 * numeric types to VisitNumber. Each store raises a version number, by which iterators notice a
 * change.
 */
#include "editor/document/ResourceSettings.h"

#include <cstdint>
#include <string_view>

#include "platform/globalization/NumberText.h"
#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"

namespace Lumiva::EditorStartedContext::Contexts {

using Platform::Runtime::Value;

namespace {

const std::string& Checked(const ResourceSettings::Key& key) {
  if (!key) throw Platform::Runtime::ArgumentNullException("key");
  return *key;
}

// The value as an integer or a floating-point number, when it is one.
template <class F>
bool VisitNumber(const Value& value, F&& visit) {
  // The visitor receives a float, a double or a 64-bit integer; smaller integers are widened
  // first. A boolean is not counted as a number, so callers test for it themselves.
  if (auto v = value.TryGet<float>()) return visit(*v), true;
  if (auto v = value.TryGet<double>()) return visit(*v), true;
  if (auto v = value.TryGet<std::int32_t>()) return visit(static_cast<std::int64_t>(*v)), true;
  if (auto v = value.TryGet<std::int64_t>()) return visit(*v), true;
  if (auto v = value.TryGet<std::uint32_t>()) return visit(static_cast<std::int64_t>(*v)), true;
  // The upper half of this range does not fit a signed 64-bit integer, so it goes as a double,
  // which may round values above 2^53.
  if (auto v = value.TryGet<std::uint64_t>()) return visit(static_cast<double>(*v)), true;
  if (auto v = value.TryGet<std::int16_t>()) return visit(static_cast<std::int64_t>(*v)), true;
  if (auto v = value.TryGet<std::uint16_t>()) return visit(static_cast<std::int64_t>(*v)), true;
  if (auto v = value.TryGet<std::int8_t>()) return visit(static_cast<std::int64_t>(*v)), true;
  if (auto v = value.TryGet<std::uint8_t>()) return visit(static_cast<std::int64_t>(*v)), true;
  return false;
}

[[noreturn]] void ThrowCannotConvert(const Value& value, std::string_view target) {
  throw Platform::Runtime::InvalidCastException("Cannot convert a value of type " + value.TypeName() + " to " +
                                                std::string(target) + ".");
}

}  // namespace

Value ResourceSettings::Item(const Key& key) const { return Stored(key); }

void ResourceSettings::Item(const Key& key, Value value) {
  const std::string& name = Checked(key);
  // Replacing a value counts as a change too, so a walk fails even when no key is added. A null
  // key throws before this line and leaves the version alone.
  ++version_;
  if (auto found = index_.find(name); found != index_.end()) {
    pairs_[found->second].second = std::move(value);
    return;
  }
  // The size before the append is the new pair's position: the third new key gets 2. Pairs are not
  // removed or reordered, so stored positions stay valid.
  index_.emplace(name, pairs_.size());
  pairs_.emplace_back(name, std::move(value));
}

bool ResourceSettings::ContainsKey(const Key& key) const { return index_.contains(Checked(key)); }

// The reference points into the vector and may dangle after the next store of a new key; the
// getters finish with it before they return.
const Value& ResourceSettings::Stored(const Key& key) const {
  const std::string& name = Checked(key);
  auto found = index_.find(name);
  if (found == index_.end())
    throw Platform::Runtime::KeyNotFoundException("The given key '" + name + "' was not present in the dictionary.");
  return pairs_[found->second].second;
}

std::string ResourceSettings::GetStringValue(const Key& key) const {
  const Value& value = Stored(key);
  if (value.IsEmpty()) return {};
  if (auto text = value.TryGet<std::string>()) return *text;
  if (auto flag = value.TryGet<bool>()) return *flag ? "True" : "False";
  std::string text;
  const bool isNumber = VisitNumber(value, [&text](auto number) {
    // Integers are written directly, so large ones keep every digit instead of passing through a
    // floating-point type.
    if constexpr (std::is_same_v<decltype(number), std::int64_t>) text = std::to_string(number);
    else text = Platform::Globalization::InvariantNumberText(number);
  });
  if (!isNumber) ThrowCannotConvert(value, "a text");
  return text;
}

float ResourceSettings::GetFloatValue(const Key& key) const {
  const Value& value = Stored(key);
  if (value.IsEmpty()) return 0.0F;
  if (auto text = value.TryGet<std::string>()) return Platform::Globalization::ParseInvariantFloat(*text);
  if (auto flag = value.TryGet<bool>()) return *flag ? 1.0F : 0.0F;
  float result = 0.0F;
  // A float holds about seven digits, so a stored integer of 16777217 comes back as 16777216.
  if (!VisitNumber(value, [&result](auto number) { result = static_cast<float>(number); }))
    ThrowCannotConvert(value, "a number");
  return result;
}

bool ResourceSettings::GetBoolValue(const Key& key) const {
  const Value& value = Stored(key);
  if (value.IsEmpty()) return false;
  if (auto flag = value.TryGet<bool>()) return *flag;
  if (auto text = value.TryGet<std::string>()) {
    // Only the two words are accepted in a text: " TRUE " gives true, but the text "1" is a format
    // error, although the number 1 gives true.
    const std::string_view trimmed = Platform::Runtime::Ascii::Trim(*text);
    if (Platform::Runtime::Ascii::EqualsIgnoreCase(trimmed, "True")) return true;
    if (Platform::Runtime::Ascii::EqualsIgnoreCase(trimmed, "False")) return false;
    throw Platform::Runtime::FormatException("String '" + *text + "' was not recognized as a valid Boolean.");
  }
  bool result = false;
  // The test is against exact zero, so 0.4 and negative numbers count as true.
  if (!VisitNumber(value, [&result](auto number) { result = number != 0; })) ThrowCannotConvert(value, "a boolean");
  return result;
}

const ResourceSettings::Pair& ResourceSettings::Iterator::operator*() const {
  CheckVersion();
  return owner_->pairs_[index_];
}

ResourceSettings::Iterator& ResourceSettings::Iterator::operator++() {
  CheckVersion();
  ++index_;
  return *this;
}

// The iterator compares the version it saw when it was made with the bag's present one, so a store
// inside a loop makes the next step or read throw. A default-made iterator has no owner and must
// not be read or advanced.
void ResourceSettings::Iterator::CheckVersion() const {
  if (owner_->version_ != version_)
    throw Platform::Runtime::InvalidOperationException(
        "Collection was modified; enumeration operation may not execute.");
}

}  // namespace Lumiva::EditorStartedContext::Contexts
