#pragma once

#include <memory>

#include "engine/brushes/ConvertSvgBrushInfo.h"
#include "engine/core/Brush.h"
#include "platform/graphics/SvgDocument.h"

namespace Inkora {

// Renders an SVG document over its layer at ten times the size the document declares, so that
// vector artwork can be turned into pixels. The artwork is rescaled only when the document has a
// viewBox; without one the shapes keep their own coordinates.
class ConvertSvgBrush final : public Brush {
 public:
  // Beyond this many pixels a side the graphics platform makes no bitmap.
  static constexpr float LargestSide = 16384;

  explicit ConvertSvgBrush(std::shared_ptr<ConvertSvgBrushInfo> info);

  // Reads the info's stream from its start, declared width and height as plain numbers (other
  // values keep the ones held), and sets the info's size and the root's to ten times them.
  // Fails with an EngineException for a missing, malformed, entity-declaring or oversized
  // document, or a tenfold side outside 0 … LargestSide; nothing held changes then.
  void SetUpBrush(const std::shared_ptr<DrawingContext>& drawingContext) override;
  // Leaves InProgress and the layer as they are.
  void End() override;
  void DXDispose() override;
  // Draws the document over the layer without clearing it, and completes; before SetUpBrush it
  // only completes.
  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

  const std::shared_ptr<Platform::Graphics::SvgDocument>& Document() const { return document_; }

 protected:
  void Teardown() override;

 private:
  std::shared_ptr<ConvertSvgBrushInfo> info_;
  std::shared_ptr<Platform::Graphics::SvgDocument> document_;
  std::shared_ptr<Platform::Graphics::SvgElement> root_;
  float height_ = 0;
  float width_ = 0;
};

}  // namespace Inkora
