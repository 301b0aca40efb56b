#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/DrawingBase.h"
#include "engine/core/Touch.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/PathGeometry.h"
#include "platform/graphics/StrokeStyle.h"

namespace Inkora {

// The mask record the eraser brushes share with the functions they install in their pipeline:
// the touches to erase along, how they map into the mask, and the mask with its own device
// context. The owning brush fills it.
struct EraseInfo final : Platform::Runtime::Object {
  std::shared_ptr<Platform::Graphics::Bitmap> maskBitmap;
  std::shared_ptr<Platform::Graphics::Brush> strokeBrush;
  std::shared_ptr<Platform::Graphics::DeviceContext> deviceContext;
  std::shared_ptr<Platform::Graphics::StrokeStyle> strokeStyle;
  std::vector<std::shared_ptr<Touch>> touches;
  float opacity = 1;
  float margin = 0;
  float scale = 1;
  float xScale = 1;
  float yScale = 1;
  float strokeWidth = 0;

  // A touch point in mask pixels.
  Platform::Graphics::PointF Map(Platform::Graphics::PointF point) const;
  // L² ÷ (margin + L) for the stroke width L; 0 when that is not a positive number.
  float MaskStrokeWidth() const;
};

// The touches joined in triples: a filled figure at the first, then one cubic per pair of
// further touches (controls i and i + 1, end i + 2); an even count leaves the last touch out.
// Segments [first, last) only, each run of consecutive ones as one open figure.
std::shared_ptr<Platform::Graphics::PathGeometry> TouchPath(std::span<const Platform::Graphics::PointF> points,
                                                           std::size_t first, std::size_t last);
std::shared_ptr<Platform::Graphics::PathGeometry> TouchPath(std::span<const Platform::Graphics::PointF> points);
// How many cubics the touches give.
std::size_t TouchPathSegments(std::size_t touches);

// The record's touches as a path in mask pixels; more than five touches are then cut down to
// the last two and the last once more, so that the next stroke goes on from there. No touch
// gives an empty path.
DrawingBase::GeometryFunction TouchPathGeometry(std::shared_ptr<EraseInfo> info);
// Clears the mask and strokes the geometry into it with the record's brush at its opacity.
DrawingBase::Renderer StrokeIntoMask(std::shared_ptr<EraseInfo> info);
// Fills the geometry into the mask in black at the record's opacity; fills accumulate.
DrawingBase::Renderer FillIntoMask(std::shared_ptr<EraseInfo> info);

}  // namespace Inkora
