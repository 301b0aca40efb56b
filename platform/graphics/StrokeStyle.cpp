/*
 * Builds validated stroke styles. Create works on a copy of the properties, checks and adjusts it,
 * takes the dash pattern from the caller's list or from NamedPattern, and hands both to the
 * private constructor, so the properties and the pattern of an instance agree.
 */
#include "platform/graphics/StrokeStyle.h"

#include <cmath>

#include "platform/graphics/GraphicsException.h"

namespace Platform::Graphics {
namespace {

std::vector<float> NamedPattern(DashStyle style) {
  switch (style) {
    case DashStyle::Dash: return {2, 2};
    // The zero-length dash takes its visible shape from the dash cap alone.
    case DashStyle::Dot: return {0, 2};
    case DashStyle::DashDot: return {2, 2, 0, 2};
    case DashStyle::DashDotDot: return {2, 2, 0, 2, 0, 2};
    case DashStyle::Solid:
    case DashStyle::Custom: break;
  }
  return {};
}

[[noreturn]] void Invalid(const char* message) {
  throw GraphicsException(ErrorCode::InvalidArgument, message);
}

}  // namespace

StrokeStyle::StrokeStyle(const StrokeStyleProperties& properties, std::vector<float> dashes)
    : properties_(properties), dashes_(std::move(dashes)) {}

std::shared_ptr<StrokeStyle> StrokeStyle::Create(const StrokeStyleProperties& properties,
                                                 std::span<const float> dashes) {
  StrokeStyleProperties p = properties;
  if (!std::isfinite(p.miterLimit) || !std::isfinite(p.dashOffset)) {
    Invalid("Stroke style numbers must be finite");
  }
  // Raised rather than refused, so 0.25 becomes 1. This has to follow the finite check, because
  // std::max would pass a NaN first argument through.
  p.miterLimit = std::max(p.miterLimit, 1.0f);
  std::vector<float> pattern;
  if (p.dashStyle == DashStyle::Custom) {
    if (dashes.empty()) Invalid("A custom dash style needs dashes");
    for (float d : dashes) {
      if (!std::isfinite(d) || d < 0) Invalid("Dash lengths must be finite and not negative");
    }
    pattern.assign(dashes.begin(), dashes.end());
  } else {
    if (!dashes.empty()) Invalid("Dashes are given only with the custom dash style");
    pattern = NamedPattern(p.dashStyle);
  }
  return std::shared_ptr<StrokeStyle>(new StrokeStyle(p, std::move(pattern)));
}

}  // namespace Platform::Graphics
