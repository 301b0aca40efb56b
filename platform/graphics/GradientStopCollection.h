#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/graphics/Types.h"
#include "platform/runtime/Object.h"

namespace Platform::Graphics {

struct GradientStop {
  float position = 0;
  ColorF color;
};

// Stops sorted by position. Colours are interpolated on their sRGB-encoded values as given
// (the "gamma 2.2" blend), never linearised.
class GradientStopCollection final : public Runtime::Object {
 public:
  // At least one stop; positions must be finite.
  static std::shared_ptr<GradientStopCollection> Create(std::span<const GradientStop> stops,
                                                        ExtendMode extendMode = ExtendMode::Clamp);
  const std::vector<GradientStop>& Stops() const { return stops_; }
  ExtendMode GetExtendMode() const { return extendMode_; }

 private:
  GradientStopCollection(std::vector<GradientStop> stops, ExtendMode extendMode);
  std::vector<GradientStop> stops_;
  ExtendMode extendMode_;
};

}  // namespace Platform::Graphics
