#include "platform/json/Document.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <variant>

#include "platform/json/JsonException.h"

namespace Platform::Json {

namespace {
using Value = nlohmann::ordered_json;

bool StartsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | c >> 6));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | c >> 12));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | c >> 18));
    out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::uint32_t Unit(std::string_view bytes, std::size_t at, std::size_t width, std::endian order) {
  std::uint32_t unit = 0;
  for (std::size_t i = 0; i < width; ++i) {
    auto b = static_cast<std::uint8_t>(bytes[at + (order == std::endian::big ? i : width - 1 - i)]);
    unit = unit << 8 | b;
  }
  return unit;
}

std::string FromUtf16(std::string_view bytes, std::endian order) {
  if (bytes.size() % 2 != 0) throw JsonException("The text is not valid UTF-16: its length is odd.");
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    char32_t c = Unit(bytes, i, 2, order);
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
      char32_t low = Unit(bytes, i + 2, 2, order);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    if (c >= 0xD800 && c <= 0xDFFF) throw JsonException("The text is not valid UTF-16: a surrogate stands alone.");
    AppendUtf8(out, c);
  }
  return out;
}

std::string FromUtf32(std::string_view bytes, std::endian order) {
  if (bytes.size() % 4 != 0) throw JsonException("The text is not valid UTF-32: its length is not a multiple of four.");
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    char32_t c = Unit(bytes, i, 4, order);
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) throw JsonException("The text is not valid UTF-32.");
    AppendUtf8(out, c);
  }
  return out;
}

// The text as UTF-8 without its byte-order mark. UTF-32 is tested before UTF-16 because the
// UTF-32 little-endian mark begins with the UTF-16 one.
std::string_view Decode(std::string_view bytes, std::string& converted) {
  using namespace std::literals;
  if (StartsWith(bytes, "\xEF\xBB\xBF"sv)) return bytes.substr(3);
  if (StartsWith(bytes, "\xFF\xFE\x00\x00"sv)) return converted = FromUtf32(bytes.substr(4), std::endian::little);
  if (StartsWith(bytes, "\x00\x00\xFE\xFF"sv)) return converted = FromUtf32(bytes.substr(4), std::endian::big);
  if (StartsWith(bytes, "\xFF\xFE"sv)) return converted = FromUtf16(bytes.substr(2), std::endian::little);
  if (StartsWith(bytes, "\xFE\xFF"sv)) return converted = FromUtf16(bytes.substr(2), std::endian::big);
  return bytes;
}

// The parser and the compact writer recurse per level; deep nesting from outside must not
// exhaust the stack.
void CheckDepth(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > Document::MaxDepth) {
        throw JsonException("The JSON text is nested deeper than " + std::to_string(Document::MaxDepth) + " levels.");
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The exact integer a JSON number text stands for, when it stands for one that a 64-bit integer
// holds ("3.0", "1e3", "9007199254740993.0"); nullopt for any other (a fraction, out of range).
// "-0.0" is the integer 0, as "-0" is.
std::optional<std::variant<std::int64_t, std::uint64_t>> ExactInteger(std::string_view text) {
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  std::string digits;
  long long exponent = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) digits.push_back(text[i]);
  // The parser hands over its text with the process locale's decimal point in place of '.'.
  if (i < text.size() && text[i] != 'e' && text[i] != 'E') {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, --exponent) digits.push_back(text[i]);
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    bool down = ++i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    long long written = 0;
    // Saturates: a value this far out is out of range or a fraction either way.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) written = std::min(written * 10 + (text[i] - '0'), 100000LL);
    exponent += down ? -written : written;
  }
  std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return std::int64_t{0};
  digits.erase(0, first);
  while (digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  if (exponent < 0) return std::nullopt;
  if (static_cast<long long>(digits.size()) + exponent > 20) return std::nullopt;
  unsigned __int128 value = 0;
  for (char c : digits) value = value * 10 + static_cast<unsigned>(c - '0');
  for (long long k = 0; k < exponent; ++k) value *= 10;
  constexpr auto int64Max = static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max());
  if (negative) {
    if (value > int64Max + 1) return std::nullopt;
    return static_cast<std::int64_t>(-static_cast<__int128>(value));
  }
  if (value <= int64Max) return static_cast<std::int64_t>(value);
  if (value <= std::numeric_limits<std::uint64_t>::max()) return static_cast<std::uint64_t>(value);
  return std::nullopt;
}

// Builds the tree as the library does, except that a number written with a fraction or an
// exponent but standing for an exact integer is kept as that integer: the double the library
// makes of it may have rounded it ("9007199254740993.0") or hidden that it was not one.
class ExactNumbers : public nlohmann::detail::json_sax_dom_parser<Value> {
 public:
  using json_sax_dom_parser::json_sax_dom_parser;

  bool number_float(double value, const std::string& text) {
    if (auto exact = ExactInteger(text)) {
      if (auto* integer = std::get_if<std::int64_t>(&*exact)) return number_integer(*integer);
      return number_unsigned(std::get<std::uint64_t>(*exact));
    }
    return json_sax_dom_parser::number_float(value, text);
  }
};
}  // namespace

struct Document::Impl {
  Value value;
};

Document::Document(std::unique_ptr<Impl> impl) noexcept : impl_(std::move(impl)) {}
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

Document Document::Parse(std::string_view bytes) {
  std::string converted;
  std::string_view text = Decode(bytes, converted);
  if (IsBlank(text)) return Document(nullptr);
  CheckDepth(text);
  auto impl = std::make_unique<Impl>();
  try {
    ExactNumbers builder(impl->value);
    Value::sax_parse(text, &builder);
  } catch (const Value::parse_error& error) {
    throw JsonException("The text is not valid JSON (byte " + std::to_string(error.byte) + ").",
                        std::current_exception());
  } catch (const Value::out_of_range&) {
    throw JsonException("The text is not valid JSON: it holds a number too large for a double.",
                        std::current_exception());
  } catch (const Value::exception&) {
    throw JsonException("The text is not valid JSON.", std::current_exception());
  }
  return Document(std::move(impl));
}

bool Document::IsEmpty() const noexcept { return !impl_; }

Node Document::Root() const {
  if (!impl_) throw JsonException("The document is empty.");
  return Node(&impl_->value);
}

}  // namespace Platform::Json
