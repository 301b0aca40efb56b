#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Platform::Graphics {
class SvgElement;
}

namespace Inkor::Svg {

// Attribute texts of SVG elements as the SVG parser reads them: numbers in the invariant culture,
// colours as six hexadecimal digits.
class XAtrExt {
 public:
  using Element = Platform::Graphics::SvgElement;

  // The attribute's text, or "" when it is missing; valid while the element keeps it.
  static std::string_view stringValue(const Element& element, std::string_view name);
  // A finite invariant number; a missing or empty attribute reads 0, another text is a format error.
  static float floatValue(const Element& element, std::string_view name);
  static bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
  // The last six characters as hexadecimal (0x00RRGGBB); 0 for a shorter text or one that is not.
  static std::uint32_t HexToUInt(std::string_view text);
  // A finite invariant number, or a format error naming `what`.
  static float Float(std::string_view text, std::string_view what);
  static std::string_view Trim(std::string_view text);
};

}  // namespace Inkor::Svg
