#pragma once

#include <memory>

#include "platform/graphics/Brush.h"
#include "platform/graphics/GradientStopCollection.h"

namespace Platform::Graphics {

struct RadialGradientBrushProperties {
  PointF center;
  PointF gradientOriginOffset;  // where position 0 lies, relative to the centre
  float radiusX = 0;
  float radiusY = 0;
};

// Position 0 at the gradient origin, 1 on the ellipse around the centre. An ellipse without
// area paints the last stop's colour.
class RadialGradientBrush final : public Brush {
 public:
  static std::shared_ptr<RadialGradientBrush> Create(
      const RadialGradientBrushProperties& properties,
      std::shared_ptr<const GradientStopCollection> stops, float opacity = 1);
  BrushKind Kind() const override { return BrushKind::RadialGradient; }

  const RadialGradientBrushProperties& Properties() const { return properties_; }
  void Properties(const RadialGradientBrushProperties& value) { properties_ = value; }
  const std::shared_ptr<const GradientStopCollection>& Stops() const { return stops_; }

 private:
  RadialGradientBrush(const RadialGradientBrushProperties& properties,
                      std::shared_ptr<const GradientStopCollection> stops, float opacity);
  RadialGradientBrushProperties properties_;
  std::shared_ptr<const GradientStopCollection> stops_;
};

}  // namespace Platform::Graphics
