/*
 * Turns a caller's list of stops into an immutable, sorted collection. Create copies, checks and
 * sorts before the private constructor runs, so code that reads the stops can rely on their order.
 */
#include "platform/graphics/GradientStopCollection.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/GraphicsException.h"

namespace Platform::Graphics {

GradientStopCollection::GradientStopCollection(std::vector<GradientStop> stops,
                                               ExtendMode extendMode)
    : stops_(std::move(stops)), extendMode_(extendMode) {}

std::shared_ptr<GradientStopCollection> GradientStopCollection::Create(
    std::span<const GradientStop> stops, ExtendMode extendMode) {
  if (stops.empty()) {
    throw GraphicsException(ErrorCode::InvalidArgument, "A gradient needs at least one stop");
  }
  std::vector<GradientStop> sorted(stops.begin(), stops.end());
  // Checked before sorting because a NaN position would break the strict ordering that the sort
  // requires. Finite positions outside 0…1 are accepted.
  for (const GradientStop& s : sorted) {
    if (!std::isfinite(s.position)) {
      throw GraphicsException(ErrorCode::InvalidArgument, "Gradient stop position is not finite");
    }
  }
  // Stable, so stops at equal positions keep the caller's order: red then blue, both at 0.5, stay
  // red then blue.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const GradientStop& a, const GradientStop& b) { return a.position < b.position; });
  return std::shared_ptr<GradientStopCollection>(
      new GradientStopCollection(std::move(sorted), extendMode));
}

}  // namespace Platform::Graphics
