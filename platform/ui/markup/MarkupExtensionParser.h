#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::UI {

// A markup extension as written: "{Name positional, Key=Value, Key={Nested}}".
struct MarkupExtension {
  std::string name;
  std::string positional;
  std::vector<std::pair<std::string, std::string>> named;
};

// Reads the text of a markup extension. Part of XamlReader.
class MarkupExtensionParser {
 public:
  // Whether an attribute's text is an extension: "{…}", but not "{}…", which escapes a text that
  // starts with a brace.
  static bool IsExtension(std::string_view text);
  // None when the text is not a well-formed extension.
  static std::optional<MarkupExtension> Parse(std::string_view text);
};

}  // namespace Platform::UI
