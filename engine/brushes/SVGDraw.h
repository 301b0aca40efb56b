#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/brushes/SVGBean.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/PathGeometry.h"
#include "platform/graphics/StrokeStyle.h"

namespace Inkora {

// Paints a vector picture shape by shape: each shape's outline (opaque, its width, caps and
// join, miter limit 10), then its fill over it, with the primitive blend in force.
//
// What the model leaves open is drawn soundly: commands before the first figure, or between a
// figure's end and the next one, add nothing; a figure left open at the end is ended open; a
// fill naming an unknown gradient, an unknown gradient type or a gradient without stops leaves
// the shape unfilled; a gradient transform of fewer than six elements is ignored and stops past
// the hundredth are dropped; a shape with a coordinate that is not a number, or a cap or join
// outside the table, is skipped and the others are drawn.
class SVGDraw final {
 public:
  // At most this many stops of a gradient are used, the lowest offsets first.
  static constexpr std::size_t MaximumStops = 100;

  // Draws on the device context, which is drawing already, under its transform. Each shape's
  // geometry, brushes and stroke style are kept while the bean's content version stays the same,
  // so the same bean drawn again (at another scale) makes none of them anew.
  void Draw(Platform::Graphics::DeviceContext& device, const SVGBean& bean);
  // Target pixels the shapes drawn since the last ReleaseResources or ForgetPainted may have touched.
  const Platform::Graphics::RectI& Painted() const { return painted_; }
  void ForgetPainted() { painted_ = {}; }
  // Lets go of the shapes' geometries, brushes and stroke styles.
  void ReleaseResources();

  // The shape's figures (alternate fill); none when a coordinate it uses is not finite.
  static std::shared_ptr<Platform::Graphics::PathGeometry> BuildPath(std::span<const SVGPathCommand> commands);
  // The fill of the shape at alpha Opacity ÷ 255; none when it has none.
  static std::shared_ptr<Platform::Graphics::Brush> MakeFill(const SVGBean& bean, const SVGNodeBean& node);

 private:
  struct Shape {
    std::shared_ptr<Platform::Graphics::PathGeometry> geometry;
    std::shared_ptr<Platform::Graphics::Brush> strokeBrush;
    std::shared_ptr<Platform::Graphics::Brush> fillBrush;
    std::shared_ptr<Platform::Graphics::StrokeStyle> strokeStyle;
    float strokeWidth = 0;
  };
  // None for a shape that is skipped.
  static std::optional<Shape> Prepare(const SVGBean& bean, const SVGNodeBean& node);

  // One entry per shape of the bean at `shapesVersion_`.
  std::vector<std::optional<Shape>> shapes_;
  const SVGBean* shapesBean_ = nullptr;
  std::uint64_t shapesVersion_ = 0;
  Platform::Graphics::RectI painted_;
};

}  // namespace Inkora
