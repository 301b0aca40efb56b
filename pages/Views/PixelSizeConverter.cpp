/*
 * Snaps near-whole pixel sizes to whole numbers on the way to the view and hands edited values
 * back untouched.
 */
#include "pages/Views/PixelSizeConverter.h"

#include <cmath>
#include <limits>

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Views {

using Platform::Runtime::Value;

double PixelSizeConverter::Shown(double pixels) {
  const double whole = std::round(pixels);
  // 299.9996 is 0.0004 from 300 and becomes 300, while 299.99 stays. NaN fails the comparison and
  // passes through.
  return std::abs(pixels - whole) <= 0.001 ? whole : pixels;
}

Value PixelSizeConverter::Convert(const Value& value, std::type_index, const Value&, const std::string&) {
  if (const auto* single = value.TryGet<float>()) return Value(Shown(*single));
  if (const auto* number = value.TryGet<double>()) return Value(Shown(*number));
  return Value(std::numeric_limits<double>::quiet_NaN());
}

Value PixelSizeConverter::ConvertBack(const Value& value, std::type_index, const Value&, const std::string&) {
  return value;
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::PixelSizeConverter) {}
