/*
 * Creates solid colour brushes, handing the opacity to the Brush base and keeping the colour in
 * the brush itself.
 */
#include "platform/graphics/SolidColorBrush.h"

namespace Platform::Graphics {

SolidColorBrush::SolidColorBrush(const ColorF& color, float opacity)
    : Brush(opacity), color_(color) {}

std::shared_ptr<SolidColorBrush> SolidColorBrush::Create(const ColorF& color, float opacity) {
  return std::shared_ptr<SolidColorBrush>(new SolidColorBrush(color, opacity));
}

}  // namespace Platform::Graphics
