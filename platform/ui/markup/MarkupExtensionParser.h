#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::UI {

// A markup extension as written: "{Name positional, Key=Value, Key={Nested}}". Its texts are
// views of the text it was read from, which outlives it, or of its own copies where quotes were
// taken out.
struct MarkupExtension {
  struct Argument {
    // Trimmed, quotes taken out.
    std::string_view Text() const { return copied ? std::string_view(copy) : text; }

    std::string_view text;
    std::string copy;
    bool copied = false;
    // The extension the text is, when it was written in place (not quoted).
    std::unique_ptr<MarkupExtension> extension;
  };

  std::string_view name;
  Argument positional;
  std::vector<std::pair<std::string, Argument>> named;
};

// Reads the text of a markup extension in one pass, however deeply extensions nest in it.
// Part of XamlReader.
class MarkupExtensionParser {
 public:
  enum class Outcome { Parsed, Malformed, TooDeep };
  struct Result {
    Outcome outcome = Outcome::Malformed;
    std::unique_ptr<MarkupExtension> extension;
  };

  // Whether an attribute's text is an extension: "{…}", but not "{}…", which escapes a text that
  // starts with a brace.
  static bool IsExtension(std::string_view text);
  // `level` is the nesting the extension sits at: past `maxLevel`, here or in an extension inside
  // it, the text is too deep.
  static Result Parse(std::string_view text, int level, int maxLevel);
};

}  // namespace Platform::UI
