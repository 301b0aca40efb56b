/*
 * Keeps header fields in a flat, ordered list in which a name may repeat. Add and Set check name
 * and value before touching the list, and lookups scan it linearly through SameName, so case never
 * separates two fields.
 */
#include "platform/net/HttpHeaders.h"

#include <algorithm>
#include <cstring>

#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"

namespace Platform::Net {

bool HttpHeaders::SameName(std::string_view a, std::string_view b) {
  return Runtime::Ascii::EqualsIgnoreCase(a, b);
}

bool HttpHeaders::IsValidName(std::string_view name) {
  if (name.empty()) return false;
  // Unsigned, so bytes from 0x80 up compare as large values and fail the 0x7f test.
  for (unsigned char c : name)
    if (c <= 0x20 || c >= 0x7f || std::strchr("\"(),/:;<=>?@[\\]{}", c)) return false;
  return true;
}

bool HttpHeaders::IsValidValue(std::string_view value) {
  // The explicit length 3 keeps the NUL in the search set; without it the view would end before
  // that character.
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

void HttpHeaders::Add(std::string name, std::string value) {
  if (!IsValidName(name)) throw Runtime::ArgumentException("The header name is not valid.", "name");
  if (!IsValidValue(value))
    throw Runtime::ArgumentException("The header value must not contain line breaks or NUL.", "value");
  fields_.emplace_back(std::move(name), std::move(value));
}

void HttpHeaders::Set(std::string name, std::string value) {
  if (!IsValidName(name) || !IsValidValue(value)) {
    // Add throws before anything is removed, so a refused Set leaves the existing fields intact.
    Add(std::move(name), std::move(value));  // throws the matching error
    return;
  }
  // Must run before name is moved from. The new field goes to the end, not to the old one's
  // position.
  Remove(name);
  fields_.emplace_back(std::move(name), std::move(value));
}

bool HttpHeaders::Remove(std::string_view name) {
  return std::erase_if(fields_, [&](const Field& f) { return SameName(f.first, name); }) > 0;
}

bool HttpHeaders::Contains(std::string_view name) const {
  return std::any_of(fields_.begin(), fields_.end(), [&](const Field& f) { return SameName(f.first, name); });
}

std::optional<std::string> HttpHeaders::TryGetValue(std::string_view name) const {
  for (const auto& field : fields_)
    if (SameName(field.first, name)) return field.second;
  return std::nullopt;
}

std::vector<std::string> HttpHeaders::GetValues(std::string_view name) const {
  std::vector<std::string> values;
  for (const auto& field : fields_)
    if (SameName(field.first, name)) values.push_back(field.second);
  return values;
}

}  // namespace Platform::Net
