#include "platform/ui/markup/MarkupExtensionParser.h"

#include "platform/runtime/Ascii.h"

namespace Platform::UI {

bool MarkupExtensionParser::IsExtension(std::string_view text) {
  return text.size() >= 2 && text.front() == '{' && text.substr(0, 2) != "{}";
}

std::optional<MarkupExtension> MarkupExtensionParser::Parse(std::string_view text) {
  text = Runtime::Ascii::Trim(text);
  if (text.size() < 2 || text.front() != '{' || text.back() != '}') return std::nullopt;
  std::string_view body = Runtime::Ascii::Trim(text.substr(1, text.size() - 2));
  std::size_t nameEnd = 0;
  while (nameEnd < body.size() && !Runtime::Ascii::IsSpace(body[nameEnd]) && body[nameEnd] != ',') ++nameEnd;
  MarkupExtension extension;
  extension.name = std::string(body.substr(0, nameEnd));
  if (extension.name.empty()) return std::nullopt;
  std::string_view rest = body.substr(nameEnd);
  // Split on commas outside braces and quotes.
  std::vector<std::string> parts;
  std::string current;
  int depth = 0;
  char quote = 0;
  for (char c : rest) {
    if (quote) {
      if (c == quote) quote = 0;
      else current += c;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      continue;
    }
    if (c == '{') ++depth;
    if (c == '}') --depth;
    if (depth < 0) return std::nullopt;
    if (c == ',' && depth == 0) {
      parts.push_back(current);
      current.clear();
      continue;
    }
    current += c;
  }
  if (quote || depth != 0) return std::nullopt;
  parts.push_back(current);
  bool first = true;
  for (const auto& raw : parts) {
    std::string_view part = Runtime::Ascii::Trim(raw);
    if (part.empty()) {
      if (parts.size() == 1) break;
      return std::nullopt;
    }
    auto equals = part.find('=');
    auto brace = part.find('{');
    if (equals != std::string_view::npos && (brace == std::string_view::npos || equals < brace)) {
      extension.named.emplace_back(std::string(Runtime::Ascii::Trim(part.substr(0, equals))),
                                   std::string(Runtime::Ascii::Trim(part.substr(equals + 1))));
    } else if (first) {
      extension.positional = std::string(part);
    } else {
      return std::nullopt;
    }
    first = false;
  }
  return extension;
}

}  // namespace Platform::UI
