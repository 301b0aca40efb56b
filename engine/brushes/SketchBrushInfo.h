#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/brushes/RecordValue.h"
#include "engine/core/Closable.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Types.h"
#include "platform/storage/Stream.h"

namespace Inkora {

class XUImage;

// A sketch's parameters: the SVG file, its colours, the background, the shift, the polygon
// clip with its table of 10 polygons of 5 points (in units of the sketch's larger side; (0, 0)
// is an unset point), and the image every draw publishes. Every change bumps Version().
class SketchBrushInfo final : public Closable {
 public:
  static constexpr std::size_t PolygonCount = 10;
  static constexpr std::size_t PointsPerPolygon = 5;
  using Polygon = std::array<Platform::Graphics::PointF, PointsPerPolygon>;

  SketchBrushInfo() = default;

  INKORA_RECORD_VALUE(std::shared_ptr<Platform::Storage::Stream>, stream, stream_)
  INKORA_RECORD_VALUE(std::shared_ptr<XUImage>, SketchImage, sketchImage_)
  INKORA_RECORD_VALUE(float, SvgHeight, svgHeight_)
  INKORA_RECORD_VALUE(float, SvgWidth, svgWidth_)
  INKORA_RECORD_VALUE(float, strokeWidth, strokeWidth_)
  INKORA_RECORD_VALUE(Platform::Graphics::Color, colorFill, colorFill_)
  INKORA_RECORD_VALUE(Platform::Graphics::Color, colorContext, colorContext_)
  INKORA_RECORD_VALUE(Platform::Graphics::Color, colorStroke, colorStroke_)
  INKORA_RECORD_VALUE(bool, isFillContext, isFillContext_)
  INKORA_RECORD_VALUE(float, translationX, translationX_)
  INKORA_RECORD_VALUE(float, translationY, translationY_)
  INKORA_RECORD_VALUE(float, bw, bw_)
  INKORA_RECORD_VALUE(bool, isPolygon, isPolygon_)
  INKORA_RECORD_VALUE(std::int32_t, countPolygons, countPolygons_)

  // Fills polygons 0 … maxCount − 1 (at most the table's 10) from the engine's C-runtime
  // generator: for each, k, then y0, then x0.
  void GenerateRandom(std::int32_t maxCount);
  // A whole number from min to max (max + 1 only when the generator gives its largest value).
  float Random(float min, float max);
  const Polygon& PolygonAt(std::size_t index) const;

  std::uint64_t Version() const { return version_; }

 protected:
  void Teardown() override;

 private:
  std::shared_ptr<Platform::Storage::Stream> stream_;
  std::shared_ptr<XUImage> sketchImage_;
  float svgHeight_ = 0, svgWidth_ = 0, strokeWidth_ = 0;
  Platform::Graphics::Color colorFill_, colorContext_, colorStroke_;
  bool isFillContext_ = false;
  float translationX_ = 0, translationY_ = 0, bw_ = 0;
  bool isPolygon_ = false;
  std::int32_t countPolygons_ = 0;
  std::array<Polygon, PolygonCount> polygons_{};
  std::uint64_t version_ = 1;
};

}  // namespace Inkora
