#pragma once

#include <memory>

#include "engine/brushes/SketchBrushInfo.h"
#include "engine/core/Brush.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/SvgDocument.h"
#include "platform/graphics/SvgElement.h"

namespace Inkora {

// A recoloured SVG sketch laid over its layer: scaled to the layer's texture, shifted, on an
// optional background colour, optionally clipped to the record's random polygons, rendered
// into a bitmap of its own, drawn source-over onto the layer and published as SketchImage.
// Touches are not used.
class SketchBrush final : public Brush {
 public:
  // Fails with ArgumentNull for no record.
  explicit SketchBrush(std::shared_ptr<SketchBrushInfo> info);

  // Reads the record's SVG file (refused documents raise the platform's error), writes its
  // root's width and height to the record, recolours the drawing (the root's first child) and
  // makes the sketch bitmap at the parent layer's texture size.
  void SetElements(const std::shared_ptr<DrawingContext>& drawingContext);

  // Before SetElements, or for a root without a usable width or height, draws nothing and
  // completes.
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

  // The document as it stands, for inspection.
  const std::shared_ptr<Platform::Graphics::SvgDocument>& Document() const { return document_; }

 protected:
  void Teardown() override;

 private:
  // Replaces the clip of the previous draw by one for the current settings, or removes it.
  void UpdateClip(float textureWidth, float textureHeight);
  void RemoveClip();

  std::shared_ptr<SketchBrushInfo> info_;
  std::shared_ptr<Platform::Graphics::SvgDocument> document_;
  std::shared_ptr<Platform::Graphics::SvgElement> drawing_;
  std::shared_ptr<Platform::Graphics::SvgElement> clipPath_;
  std::shared_ptr<Platform::Graphics::SvgElement> background_;
  std::shared_ptr<Platform::Graphics::Bitmap> sketch_;
  std::shared_ptr<Platform::Graphics::DeviceContext> painter_;
  float sketchWidth_ = 0, sketchHeight_ = 0;
};

}  // namespace Inkora
