/*
 * Argument checks shared by the format and the layout, which run them before storing a value.
 */
#include "platform/text/detail/Checks.h"

#include <cmath>
#include <string>

#include "platform/graphics/GraphicsException.h"

namespace Platform::Text::detail {
namespace {

[[noreturn]] void Invalid(const std::string& message) {
  throw Graphics::GraphicsException(Graphics::ErrorCode::InvalidArgument, message);
}

}  // namespace

void CheckFontSize(float size) {
  if (!std::isfinite(size) || size <= 0) Invalid("The font size must be positive and finite");
}

void CheckFontWeight(FontWeight weight) {
  // The enum can hold any 16-bit number, not just the named weights: 350 or 451 passes, 0 and 1000
  // fail.
  const int value = static_cast<int>(weight);
  if (value < 1 || value > 999) Invalid("The font weight must be from 1 to 999");
}

void CheckLineSpacing(const LineSpacing& spacing) {
  // The default method takes line heights from the fonts, so its height and baseline are not
  // judged, whatever they hold.
  if (spacing.method == LineSpacingMethod::Default) return;
  if (!std::isfinite(spacing.height) || spacing.height < 0 || !std::isfinite(spacing.baseline) ||
      spacing.baseline < 0) {
    Invalid("The line height and baseline must be finite and not negative");
  }
}

void CheckFinite(float value, const char* what) {
  if (!std::isfinite(value)) Invalid(std::string(what) + " must be finite");
}

}  // namespace Platform::Text::detail
