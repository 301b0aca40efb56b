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

// The short plain numbers paths are made of ("-12.75"): at most 15 digits and one point. Both
// the digits and the power of ten are exact in a double, so one division rounds correctly and
// gives the double the invariant parse gives. Anything else is left to that parse.
bool ReadPlainNumber(std::string_view text, double& value) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  std::uint64_t digits = 0;
  std::size_t count = 0, fraction = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.') {
      if (point) return false;
      point = true;
      continue;
    }
    if (++count > 15) return false;
    digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    if (point) ++fraction;
  }
  if (count == 0) return false;
  value = static_cast<double>(digits) / ExactPowersOfTen[fraction];
  if (negative) value = -value;
  return true;
}

float PathNumber(std::string_view text) {
  double value = 0;
  if (!ReadPlainNumber(text, value) && !Platform::Globalization::TryParseInvariantDouble(text, value))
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

float StringIterator::ReadNumber() {
  const std::size_t start = at_++;
  while (TypeAt(at_) == CharType::Number) ++at_;
  return PathNumber(text_.substr(start, at_ - start));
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
