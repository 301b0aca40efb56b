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

float PathNumber(std::string_view text) {
  double value = 0;
  if (!Platform::Globalization::TryParseInvariantDouble(text, value))
    throw Platform::Runtime::FormatException("'" + std::string(text) + "' in path data is no number");
  const auto single = static_cast<float>(value);
  if (!std::isfinite(single))
    throw Platform::Runtime::FormatException("'" + std::string(text) + "' in path data is no number");
  return single;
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

// The short plain numbers paths are made of ("-12.75", at most 15 digits and one point) are read
// in the same pass that finds their end: the digits and the power of ten are exact in a double,
// so one division rounds correctly and gives the double the invariant parse gives. Anything else
// is left to that parse.
float StringIterator::ReadNumber() {
  // The first character is a "-" or part of the number.
  const std::size_t start = at_;
  const bool negative = text_[at_] == '-';
  if (negative) ++at_;
  std::uint64_t digits = 0;
  std::size_t count = 0, fraction = 0;
  bool point = false, plain = true;
  for (; at_ < text_.size(); ++at_) {
    const char c = text_[at_];
    if (c >= '0' && c <= '9') {
      if (++count > 15) plain = false;
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      fraction += point ? 1 : 0;
    } else if (c == '.') {
      if (point) plain = false;
      point = true;
    } else {
      break;
    }
  }
  if (!plain || count == 0) return PathNumber(text_.substr(start, at_ - start));
  const double value = static_cast<double>(digits) / ExactPowersOfTen[fraction];
  return static_cast<float>(negative ? -value : value);
}

bool StringIterator::Next() {
  // Up to the next command; numbers on the way belong to no command.
  while (true) {
    const auto type = TypeAt(at_);
    if (type == CharType::End) return false;
    if (type == CharType::Command) break;
    if (type == CharType::Number || type == CharType::NumberSeparator) {
      ReadNumber();
    } else {
      ++at_;
    }
  }
  letter_ = text_[at_++];
  count_ = 0;
  while (true) {
    const auto type = TypeAt(at_);
    if (type == CharType::End || type == CharType::Command) return true;
    if (type == CharType::Number || type == CharType::NumberSeparator) {
      const float value = ReadNumber();
      if (count_ < KeptNumbers) numbers_[count_] = value;
      ++count_;
    } else {
      ++at_;
    }
  }
}

}  // namespace Inkor::Svg
