/*
 * Builds JSON text by appending to one string, with commas placed from two pieces of state:
 * firstInLevel_ holds one flag per open object or array, and afterKey_ says that a key is waiting
 * for its value. Inside an object a call to Key comes before each value, and every Begin needs its
 * End. Strings are checked as UTF-8 while they are escaped. A failure can leave the text cut off
 * midway, so it should not be used after a throw.
 */
#include "platform/json/Writer.h"

#include <charconv>
#include <cmath>

#include "platform/json/Document.h"
#include "platform/json/JsonException.h"
#include "platform/json/Utf8.h"
#include "platform/runtime/Hex.h"

namespace Platform::Json {

namespace {
template <class T>
void AppendNumber(std::string& out, T value) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) throw JsonException("The number could not be written.");
  out.append(buffer, end);
}
}  // namespace

// Needs i inside the text, since the lead byte is read unchecked.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  std::uint8_t lead = byte(i);
  std::size_t length;
  std::uint8_t low = 0x80, high = 0xBF;
  if (lead < 0x80) return 1;
  // C0 and C1 could only start overlong forms of ASCII, so they fall through to 0.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // Only the second byte's range narrows: below A0 after E0 is overlong, and above 9F after ED
    // is a surrogate, as in ED A0 80 for U+D800.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    // Likewise below 90 after F0 is overlong, and above 8F after F4 passes U+10FFFF.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}

Writer::Writer(Slashes slashes) : slashes_(slashes) {}

void Writer::BeforeValue() {
  // Key has already written the comma, so the value only clears the mark.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!firstInLevel_.empty()) {
    // For [1,2], the 1 finds true and adds nothing; the 2 finds false and puts the comma first.
    if (!firstInLevel_.back()) out_.push_back(',');
    firstInLevel_.back() = false;
  }
}

void Writer::Null() {
  BeforeValue();
  out_ += "null";
}

void Writer::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
}

void Writer::Integer(std::int64_t value) {
  BeforeValue();
  AppendNumber(out_, value);
}

void Writer::Unsigned(std::uint64_t value) {
  BeforeValue();
  AppendNumber(out_, value);
}

void Writer::Number(double value) {
  if (!std::isfinite(value)) throw JsonException("A number that is not finite has no JSON form.");
  BeforeValue();
  AppendNumber(out_, value);
}

void Writer::Number(float value) {
  if (!std::isfinite(value)) throw JsonException("A number that is not finite has no JSON form.");
  BeforeValue();
  // Not widened to double: 0.1f is written 0.1, while its double would give 0.10000000149011612.
  AppendNumber(out_, value);
}

void Writer::String(std::string_view text) {
  BeforeValue();
  Quoted(text);
}

void Writer::Quoted(std::string_view text) {
  out_.push_back('"');
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = Utf8SequenceLength(text, i);
    if (length == 0) throw JsonException("The text is not valid UTF-8.");
    if (length > 1) {
      out_.append(text, i, length);
      i += length;
      continue;
    }
    switch (c) {
      case '"': out_ += "\\\""; break;
      case '\\': out_ += "\\\\"; break;
      case '/': out_ += slashes_ == Slashes::Escaped ? "\\/" : "/"; break;
      case '\b': out_ += "\\b"; break;
      case '\f': out_ += "\\f"; break;
      case '\n': out_ += "\\n"; break;
      case '\r': out_ += "\\r"; break;
      case '\t': out_ += "\\t"; break;
      default:
        if (c < 0x20) {
          out_ += "\\u00";
          Runtime::Hex::AppendByte(out_, c);
        } else {
          out_.push_back(static_cast<char>(c));
        }
    }
    ++i;
  }
  out_.push_back('"');
}

void Writer::BeginObject() {
  BeforeValue();
  out_.push_back('{');
  firstInLevel_.push_back(true);
}

void Writer::Key(std::string_view name) {
  // The second test stops two keys in a row without a value between them.
  if (firstInLevel_.empty() || afterKey_) throw Runtime::InvalidOperationException("A key stands outside an object.");
  if (!firstInLevel_.back()) out_.push_back(',');
  firstInLevel_.back() = false;
  Quoted(name);
  out_.push_back(':');
  afterKey_ = true;
}

void Writer::EndObject() {
  if (firstInLevel_.empty()) throw Runtime::InvalidOperationException("No object is open.");
  // Popping returns to the enclosing level, whose flag was already cleared when this object began.
  firstInLevel_.pop_back();
  out_.push_back('}');
}

void Writer::BeginArray() {
  BeforeValue();
  out_.push_back('[');
  firstInLevel_.push_back(true);
}

void Writer::EndArray() {
  if (firstInLevel_.empty()) throw Runtime::InvalidOperationException("No array is open.");
  firstInLevel_.pop_back();
  out_.push_back(']');
}

void Writer::Raw(std::string_view json) {
  auto document = Document::Parse(json);
  if (document.IsEmpty()) throw JsonException("A raw JSON value is empty.");
  // Re-written compactly, so a value read with white space or a byte-order mark stays compact
  // and its strings follow this writer's slash rule.
  std::string compact = document.Root().ToJson();
  // Comes after the parse, so malformed or empty text throws before anything is appended.
  BeforeValue();
  if (slashes_ == Slashes::Escaped) {
    // A "/" can only stand inside a string in JSON text.
    for (char c : compact) {
      if (c == '/') out_ += "\\/";
      else out_.push_back(c);
    }
  } else {
    out_ += compact;
  }
}

}  // namespace Platform::Json
