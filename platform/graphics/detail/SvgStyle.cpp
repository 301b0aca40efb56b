/*
 * Turns an element's presentation attributes and its style attribute into the Style that the
 * renderer paints with. Cascade copies the parent's style, resets what is not inherited and sends
 * names and values through Apply, first the attributes, then the declarations that
 * ForEachDeclaration cuts out of the style text, so that a later valid value wins. The property
 * parsers return an unset optional for a value they do not accept, and Take then leaves the field
 * as it was.
 */
#include "platform/graphics/detail/SvgStyle.h"

#include <algorithm>

#include "platform/graphics/SvgElement.h"
#include "platform/runtime/Ascii.h"

namespace Platform::Graphics::detail::svg {
namespace {

// Unset and Paint{} differ: the first keeps the earlier paint, the second paints nothing. "url(#a)
// red" recurses on "red", while "url(#a)" alone gives Paint{}.
std::optional<Paint> ParsePaint(std::string_view text) {
  text = Trim(text);
  if (Runtime::Ascii::EqualsIgnoreCase(text, "none")) return Paint{};
  // The colour stays open until Style::ColorOf looks it up, so it does not matter whether `color`
  // is set before or after the paint, and a descendant that inherits the paint uses its own
  // `color`.
  if (Runtime::Ascii::EqualsIgnoreCase(text, "currentColor")) return Paint{Paint::Kind::CurrentColor, {}};
  if (Runtime::Ascii::StartsWithIgnoreCase(text, "url(")) {
    // Paint servers are not drawn: the fallback after the reference stands in, else nothing.
    const std::size_t close = text.find(')');
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view fallback = Trim(text.substr(close + 1));
    if (fallback.empty()) return Paint{};
    return ParsePaint(fallback);
  }
  if (const auto color = ParseColor(text)) return Paint{Paint::Kind::Color, *color};
  return std::nullopt;
}

// A number, or a percentage, clamped to 0–1.
std::optional<float> ParseAlpha(std::string_view text) {
  text = Trim(text);
  const bool percent = !text.empty() && text.back() == '%';
  if (percent) text.remove_suffix(1);
  const auto value = ParseNumber(text);
  if (!value) return std::nullopt;
  return std::clamp(percent ? *value / 100 : *value, 0.0f, 1.0f);
}

std::optional<FillMode> ParseRule(std::string_view text) {
  if (text == "nonzero") return FillMode::Winding;
  if (text == "evenodd") return FillMode::Alternate;
  return std::nullopt;
}

// The id of "url(#id)", quotes allowed.
std::optional<std::string> ParseReference(std::string_view text) {
  // Six characters leave at least one between "url(" and ")", so the length below cannot wrap. For
  // "url(#a)", with seven, it is 2 and the inner part is "#a".
  if (text.size() < 6 || !Runtime::Ascii::StartsWithIgnoreCase(text, "url(") || text.back() != ')') {
    return std::nullopt;
  }
  std::string_view inner = Trim(text.substr(4, text.size() - 5));
  // The size test keeps a lone quote from serving as both the opening and the closing one.
  if (inner.size() >= 2 && (inner.front() == '"' || inner.front() == '\'') && inner.back() == inner.front()) {
    inner = Trim(inner.substr(1, inner.size() - 2));
  }
  // Refuses an empty id and a reference into another document, which does not begin with '#'.
  if (inner.size() < 2 || inner.front() != '#') return std::nullopt;
  return std::string(inner.substr(1));
}

std::optional<Length> ParseStrokeWidth(std::string_view text) {
  const auto width = ParseLength(text);
  // Zero is kept and later means no stroke; a negative width is invalid and leaves the earlier one
  // in force.
  if (!width || width->value < 0) return std::nullopt;
  return width;
}

std::optional<CapStyle> ParseCap(std::string_view text) {
  if (text == "butt") return CapStyle::Flat;
  if (text == "round") return CapStyle::Round;
  if (text == "square") return CapStyle::Square;
  return std::nullopt;
}

std::optional<LineJoin> ParseJoin(std::string_view text) {
  // The joins "miter-clip" and "arcs" are treated as a plain miter.
  if (text == "miter" || text == "miter-clip" || text == "arcs") return LineJoin::MiterOrBevel;
  if (text == "round") return LineJoin::Round;
  if (text == "bevel") return LineJoin::Bevel;
  return std::nullopt;
}

std::optional<float> ParseMiterLimit(std::string_view text) {
  const auto limit = ParseNumber(text);
  // The limit is the ratio of miter length to stroke width, which cannot be below 1.
  if (!limit || *limit < 1) return std::nullopt;
  return limit;
}

std::optional<bool> ParseVisibility(std::string_view text) {
  if (text == "visible") return true;
  if (text == "hidden" || text == "collapse") return false;
  return std::nullopt;
}

std::optional<bool> ParseDisplay(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // Whatever is not "none" shows the element, be it "inline", "block" or an unknown word.
  return text != "none";
}

// The id that clip-path names; empty for "none".
std::optional<std::string> ParseClipPath(std::string_view text) {
  // The empty string is a set value, so "none" removes a clip path given earlier, whereas a
  // malformed reference leaves it alone.
  if (text == "none") return std::string();
  return ParseReference(text);
}

// The inherited value for "inherit", else the parsed one; a value that does not parse changes
// nothing.
template <class T>
void Take(T& field, const T& inherited, bool inherit, const std::optional<T>& parsed) {
  // Tested first, because ParseDisplay would take "inherit" for a value of its own and return
  // true.
  if (inherit) {
    field = inherited;
  } else if (parsed) {
    field = *parsed;
  }
}

// Builds `s`, with `p` as the parent's style. A name that is no property here has no effect, so
// geometry attributes may pass through as well. Names and "inherit" match case-sensitively.
void Apply(Style& s, const Style& p, std::string_view name, std::string_view text) {
  text = Trim(text);
  const bool i = text == "inherit";
  if (name == "fill") Take(s.fill, p.fill, i, ParsePaint(text));
  else if (name == "stroke") Take(s.stroke, p.stroke, i, ParsePaint(text));
  else if (name == "fill-opacity") Take(s.fillOpacity, p.fillOpacity, i, ParseAlpha(text));
  else if (name == "stroke-opacity") Take(s.strokeOpacity, p.strokeOpacity, i, ParseAlpha(text));
  else if (name == "opacity") Take(s.opacity, p.opacity, i, ParseAlpha(text));
  else if (name == "fill-rule") Take(s.fillRule, p.fillRule, i, ParseRule(text));
  else if (name == "clip-rule") Take(s.clipRule, p.clipRule, i, ParseRule(text));
  else if (name == "stroke-width") Take(s.strokeWidth, p.strokeWidth, i, ParseStrokeWidth(text));
  else if (name == "stroke-linecap") Take(s.lineCap, p.lineCap, i, ParseCap(text));
  else if (name == "stroke-linejoin") Take(s.lineJoin, p.lineJoin, i, ParseJoin(text));
  else if (name == "stroke-miterlimit") Take(s.miterLimit, p.miterLimit, i, ParseMiterLimit(text));
  else if (name == "color") Take(s.color, p.color, i, ParseColor(text));
  else if (name == "visibility") Take(s.visible, p.visible, i, ParseVisibility(text));
  else if (name == "display") Take(s.displayed, p.displayed, i, ParseDisplay(text));
  else if (name == "clip-path") Take(s.clipPath, p.clipPath, i, ParseClipPath(text));
}

// "name: value; …", comments aside.
template <class Visit>
void ForEachDeclaration(std::string_view css, Visit&& visit) {
  // A copy, since comments are cut out in place. The views given to `visit` point into it and are
  // good only during the call.
  std::string text(css);
  for (std::size_t open; (open = text.find("/*")) != std::string::npos;) {
    const std::size_t close = text.find("*/", open + 2);
    // A comment that is not closed runs to the end of the text.
    text.erase(open, close == std::string::npos ? std::string::npos : close + 2 - open);
  }
  std::string_view rest = text;
  while (!rest.empty()) {
    // Without a further semicolon find returns npos, which min turns into the end of the text. The
    // second min does the same when the last declaration has no semicolon to step over.
    const std::size_t end = std::min(rest.find(';'), rest.size());
    const std::string_view declaration = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    const std::size_t colon = declaration.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view value = Trim(declaration.substr(colon + 1));
    constexpr std::string_view kImportant = "!important";
    // The mark is cut off so that the value parses, but it gives no precedence: order alone
    // decides.
    if (value.size() >= kImportant.size() && value.substr(value.size() - kImportant.size()) == kImportant) {
      value = Trim(value.substr(0, value.size() - kImportant.size()));
    }
    visit(Trim(declaration.substr(0, colon)), value);
  }
}

}  // namespace

std::optional<ColorF> Style::ColorOf(const Paint& paint, float alpha) const {
  if (paint.kind == Paint::Kind::None) return std::nullopt;
  ColorF c = paint.kind == Paint::Kind::CurrentColor ? color : paint.color;
  // The alphas multiply: a colour of alpha 0.5 with a fill-opacity of 0.5 gives 0.25.
  c.a *= alpha;
  return c;
}

Style Cascade(const Style& parent, const SvgElement& element) {
  Style s = parent;
  // These three act on the group as a whole. Without the resets a group at 0.5 would pass its
  // opacity on, and its children would be faded a second time.
  s.opacity = 1;
  s.displayed = true;
  s.clipPath.clear();
  for (const auto& [name, value] : element.Attributes()) Apply(s, parent, name, value);
  // Runs after the attributes, so that a declaration overrides the attribute of the same name.
  // "inherit" still takes the parent's value, not the attribute's.
  if (const auto css = element.GetString("style")) {
    ForEachDeclaration(*css, [&](std::string_view name, std::string_view value) {
      Apply(s, parent, name, value);
    });
  }
  return s;
}

}  // namespace Platform::Graphics::detail::svg
