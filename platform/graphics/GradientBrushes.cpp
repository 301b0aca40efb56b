/*
 * Constructs the linear and radial gradient brushes, which differ only in the geometry they store.
 * Create passes its arguments to a private constructor, which moves the stop collection through a
 * shared null check on its way into the brush. A brush that exists therefore holds a non-null
 * collection.
 */
#include "platform/graphics/GraphicsException.h"
#include "platform/graphics/LinearGradientBrush.h"
#include "platform/graphics/RadialGradientBrush.h"

namespace Platform::Graphics {
namespace {

std::shared_ptr<const GradientStopCollection> Checked(
    std::shared_ptr<const GradientStopCollection> stops) {
  // Thrown from a member initializer, so a null collection ends construction and Create returns no
  // brush.
  if (!stops) throw GraphicsException(ErrorCode::NullPointer, "Gradient stops are null");
  return stops;
}

}  // namespace

LinearGradientBrush::LinearGradientBrush(const LinearGradientBrushProperties& properties,
                                         std::shared_ptr<const GradientStopCollection> stops,
                                         float opacity)
    : Brush(opacity), properties_(properties), stops_(Checked(std::move(stops))) {}

std::shared_ptr<LinearGradientBrush> LinearGradientBrush::Create(
    const LinearGradientBrushProperties& properties,
    std::shared_ptr<const GradientStopCollection> stops, float opacity) {
  // The constructor is private, which rules out std::make_shared; a plain new inside the member
  // function can reach it.
  return std::shared_ptr<LinearGradientBrush>(
      new LinearGradientBrush(properties, std::move(stops), opacity));
}

RadialGradientBrush::RadialGradientBrush(const RadialGradientBrushProperties& properties,
                                         std::shared_ptr<const GradientStopCollection> stops,
                                         float opacity)
    : Brush(opacity), properties_(properties), stops_(Checked(std::move(stops))) {}

std::shared_ptr<RadialGradientBrush> RadialGradientBrush::Create(
    const RadialGradientBrushProperties& properties,
    std::shared_ptr<const GradientStopCollection> stops, float opacity) {
  // Moving the pointer hands over the caller's reference without touching the count again.
  return std::shared_ptr<RadialGradientBrush>(
      new RadialGradientBrush(properties, std::move(stops), opacity));
}

}  // namespace Platform::Graphics
