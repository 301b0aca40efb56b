#include "editor/document/StringIterator.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/globalization/NumberText.h"
#include "platform/runtime/Exceptions.h"

namespace Inkor::Svg {

namespace {

// Powers of ten that a double holds exactly.
constexpr std::array<double, 23> ExactPowersOfTen{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Kept out of line: the plain numbers' loop stays small without it.
[[gnu::noinline, gnu::cold]] float PathNumber(std::string_view text) {
  double value = 0;
  if (!Platform::Globalization::TryParseInvariantDouble(text, value))
    throw Platform::Runtime::FormatException("'" + std::string(text) + "' in path data is no number");
  const auto single = static_cast<float>(value);
  if (!std::isfinite(single))
    throw Platform::Runtime::FormatException("'" + std::string(text) + "' in path data is no number");
  return single;
}

// The number that starts at `start` (a "-" or part of the number) into `value`; gives where it
// ends. The short plain numbers paths are made of ("-12.75", at most 15 digits and one point) are
// read in the same pass that finds their end: the digits and the power of ten are exact in a
// double, so one division rounds correctly and gives the double the invariant parse gives.
// Anything else is left to that parse.
inline const char* ReadPathNumber(const char* start, const char* end, float& value) {
  const bool negative = *start == '-';
  const char* at = negative ? start + 1 : start;
  std::uint64_t digits = 0;
  std::size_t count = 0, fraction = 0;
  bool point = false, plain = true;
  for (; at < end; ++at) {
    const auto digit = static_cast<unsigned>(static_cast<unsigned char>(*at)) - unsigned{'0'};
    if (digit <= 9) {
      if (++count > 15) plain = false;
      digits = digits * 10 + digit;
      fraction += point ? 1 : 0;
    } else if (*at == '.') {
      if (point) plain = false;
      point = true;
    } else {
      break;
    }
  }
  if (!plain || count == 0) {
    value = PathNumber({start, static_cast<std::size_t>(at - start)});
    return at;
  }
  const double magnitude = static_cast<double>(digits) / ExactPowersOfTen[fraction];
  value = static_cast<float>(negative ? -magnitude : magnitude);
  return at;
}

}  // namespace

StringIterator::StringIterator(std::string_view text, std::string_view commands, std::string_view separators)
    : text_(text) {
  for (const char c : commands) types_[static_cast<unsigned char>(c)] = CharType::Command;
  for (const char c : separators) types_[static_cast<unsigned char>(c)] = CharType::Separator;
  for (char c = '0'; c <= '9'; ++c) types_[static_cast<unsigned char>(c)] = CharType::Number;
  types_['.'] = CharType::Number;
  types_['-'] = CharType::NumberSeparator;
}

bool StringIterator::Next() {
  // Walked with local pointers: the characters read could otherwise be taken to change members.
  const char* const begin = text_.data();
  const char* const end = begin + text_.size();
  const char* at = begin + at_;
  const auto typeOf = [this](char c) { return types_[static_cast<unsigned char>(c)]; };
  const auto startsNumber = [](CharType type) { return type == CharType::Number || type == CharType::NumberSeparator; };
  // Up to the next command; numbers on the way belong to no command.
  float dropped = 0;
  while (true) {
    if (at == end) {
      at_ = text_.size();
      return false;
    }
    const auto type = typeOf(*at);
    if (type == CharType::Command) break;
    at = startsNumber(type) ? ReadPathNumber(at, end, dropped) : at + 1;
  }
  letter_ = *at++;
  std::size_t count = 0;
  while (at != end) {
    const auto type = typeOf(*at);
    if (type == CharType::Command) break;
    if (startsNumber(type)) {
      float value = 0;
      at = ReadPathNumber(at, end, value);
      if (count < KeptNumbers) numbers_[count] = value;
      ++count;
    } else {
      ++at;
    }
  }
  count_ = count;
  at_ = static_cast<std::size_t>(at - begin);
  return true;
}

}  // namespace Inkor::Svg
