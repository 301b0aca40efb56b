#include "editor/document/StringIterator.h"

#include <cmath>
#include <string>

#include "platform/globalization/NumberText.h"
#include "platform/runtime/Exceptions.h"

namespace Inkor::Svg {

namespace {

StringIterator::CharType Classify(std::string_view text, std::size_t at, std::string_view commands,
                                  std::string_view separators) {
  using CharType = StringIterator::CharType;
  if (at >= text.size()) return CharType::End;
  const char c = text[at];
  if ((c >= '0' && c <= '9') || c == '.') return CharType::Number;
  if (c == '-') return CharType::NumberSeparator;
  if (separators.find(c) != std::string_view::npos) return CharType::Separator;
  if (commands.find(c) != std::string_view::npos) return CharType::Command;
  return CharType::Other;
}

float Number(std::string_view text) {
  double value = 0;
  if (!Platform::Globalization::TryParseInvariantDouble(text, value) || !std::isfinite(static_cast<float>(value)))
    throw Platform::Runtime::FormatException("'" + std::string(text) + "' in path data is no number");
  return static_cast<float>(value);
}

}  // namespace

std::vector<StringIterator::Command> StringIterator::ReadData(std::string_view text, std::string_view commands,
                                                              std::string_view separators, std::size_t maxCommands) {
  std::vector<Command> read;
  bool open = false;
  Command current;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto type = Classify(text, i, commands, separators);
    if (type == CharType::Number || type == CharType::NumberSeparator) {
      const std::size_t start = i++;
      while (Classify(text, i, commands, separators) == CharType::Number) ++i;
      const float value = Number(text.substr(start, i - start));
      if (open) current.Numbers.push_back(value);
    } else if (type == CharType::Command) {
      if (open) {
        read.push_back(std::move(current));
        if (read.size() >= maxCommands) return read;
      }
      current = Command{text[i], {}};
      open = true;
      ++i;
    } else {
      ++i;
    }
  }
  if (open) read.push_back(std::move(current));
  return read;
}

}  // namespace Inkor::Svg
