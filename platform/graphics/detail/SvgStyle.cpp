#include "platform/graphics/detail/SvgStyle.h"

#include <algorithm>

#include "platform/graphics/SvgElement.h"

namespace Platform::Graphics::detail::svg {
namespace {

std::optional<Paint> ParsePaint(std::string_view text) {
  text = Trim(text);
  if (EqualsIgnoringCase(text, "none")) return Paint{};
  if (EqualsIgnoringCase(text, "currentColor")) return Paint{Paint::Kind::CurrentColor, {}};
  if (text.size() >= 4 && EqualsIgnoringCase(text.substr(0, 4), "url(")) {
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
  if (text.size() < 6 || !EqualsIgnoringCase(text.substr(0, 4), "url(") || text.back() != ')') {
    return std::nullopt;
  }
  std::string_view inner = Trim(text.substr(4, text.size() - 5));
  if (inner.size() >= 2 && (inner.front() == '"' || inner.front() == '\'') && inner.back() == inner.front()) {
    inner = Trim(inner.substr(1, inner.size() - 2));
  }
  if (inner.size() < 2 || inner.front() != '#') return std::nullopt;
  return std::string(inner.substr(1));
}

template <class T>
void Set(T& field, const std::optional<T>& value) {
  if (value) field = *value;
}

void Apply(Style& s, const Style& parent, std::string_view name, std::string_view text) {
  text = Trim(text);
  const bool inherit = text == "inherit";
  if (name == "fill") {
    inherit ? void(s.fill = parent.fill) : Set(s.fill, ParsePaint(text));
  } else if (name == "stroke") {
    inherit ? void(s.stroke = parent.stroke) : Set(s.stroke, ParsePaint(text));
  } else if (name == "fill-opacity") {
    inherit ? void(s.fillOpacity = parent.fillOpacity) : Set(s.fillOpacity, ParseAlpha(text));
  } else if (name == "stroke-opacity") {
    inherit ? void(s.strokeOpacity = parent.strokeOpacity) : Set(s.strokeOpacity, ParseAlpha(text));
  } else if (name == "opacity") {
    inherit ? void(s.opacity = parent.opacity) : Set(s.opacity, ParseAlpha(text));
  } else if (name == "fill-rule") {
    inherit ? void(s.fillRule = parent.fillRule) : Set(s.fillRule, ParseRule(text));
  } else if (name == "clip-rule") {
    inherit ? void(s.clipRule = parent.clipRule) : Set(s.clipRule, ParseRule(text));
  } else if (name == "stroke-width") {
    const auto width = ParseLength(text);
    if (inherit) s.strokeWidth = parent.strokeWidth;
    else if (width && width->value >= 0) s.strokeWidth = *width;
  } else if (name == "stroke-linecap") {
    if (inherit) s.lineCap = parent.lineCap;
    else if (text == "butt") s.lineCap = CapStyle::Flat;
    else if (text == "round") s.lineCap = CapStyle::Round;
    else if (text == "square") s.lineCap = CapStyle::Square;
  } else if (name == "stroke-linejoin") {
    if (inherit) s.lineJoin = parent.lineJoin;
    else if (text == "miter" || text == "miter-clip" || text == "arcs") s.lineJoin = LineJoin::MiterOrBevel;
    else if (text == "round") s.lineJoin = LineJoin::Round;
    else if (text == "bevel") s.lineJoin = LineJoin::Bevel;
  } else if (name == "stroke-miterlimit") {
    const auto limit = ParseNumber(text);
    if (inherit) s.miterLimit = parent.miterLimit;
    else if (limit && *limit >= 1) s.miterLimit = *limit;
  } else if (name == "color") {
    inherit ? void(s.color = parent.color) : Set(s.color, ParseColor(text));
  } else if (name == "visibility") {
    if (inherit) s.visible = parent.visible;
    else if (text == "visible") s.visible = true;
    else if (text == "hidden" || text == "collapse") s.visible = false;
  } else if (name == "display") {
    if (inherit) s.displayed = parent.displayed;
    else if (!text.empty()) s.displayed = text != "none";
  } else if (name == "clip-path") {
    if (inherit) s.clipPath = parent.clipPath;
    else if (text == "none") s.clipPath.clear();
    else Set(s.clipPath, ParseReference(text));
  }
}

// "name: value; …", comments aside.
template <class Visit>
void ForEachDeclaration(std::string_view css, Visit&& visit) {
  std::string text(css);
  for (std::size_t open; (open = text.find("/*")) != std::string::npos;) {
    const std::size_t close = text.find("*/", open + 2);
    text.erase(open, close == std::string::npos ? std::string::npos : close + 2 - open);
  }
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find(';'), rest.size());
    const std::string_view declaration = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    const std::size_t colon = declaration.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view value = Trim(declaration.substr(colon + 1));
    constexpr std::string_view kImportant = "!important";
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
  c.a *= alpha;
  return c;
}

Style Cascade(const Style& parent, const SvgElement& element) {
  Style s = parent;
  s.opacity = 1;
  s.displayed = true;
  s.clipPath.clear();
  for (const auto& [name, value] : element.Attributes()) Apply(s, parent, name, value);
  if (const auto css = element.GetString("style")) {
    ForEachDeclaration(*css, [&](std::string_view name, std::string_view value) {
      Apply(s, parent, name, value);
    });
  }
  return s;
}

}  // namespace Platform::Graphics::detail::svg
