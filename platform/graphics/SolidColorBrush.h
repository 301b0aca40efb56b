/*
 * A brush of a single colour that is created through a shared pointer and can be recoloured
 * afterwards.
 */
#pragma once

#include <memory>

#include "platform/graphics/Brush.h"
#include "platform/graphics/Types.h"

namespace Platform::Graphics {

// One colour; channels outside 0 to 1 are clamped when painting.
class SolidColorBrush final : public Brush {
 public:
  static std::shared_ptr<SolidColorBrush> Create(const ColorF& color, float opacity = 1);
  BrushKind Kind() const override { return BrushKind::SolidColor; }
  const ColorF& Color() const { return color_; }
  // Stored as given, so the getter returns out-of-range channels unchanged.
  void Color(const ColorF& value) { color_ = value; }

 private:
  SolidColorBrush(const ColorF& color, float opacity);
  ColorF color_;
};

}  // namespace Platform::Graphics
