#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/brushes/EffectBrushInfo.h"
#include "engine/brushes/PendingPicture.h"
#include "engine/core/Brush.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/StrokeStyle.h"

namespace Inkora {

// What the low-poly brush (PolygonTest) and the polygon brush (PolygonBrush) share: the picture
// and its edge map handed to the image-processing component, the triangles it answers drawn and
// cached in the record, and selecting and repainting them with a stroke. The subclasses choose
// when the pictures are prepared, the edge filter, how a recompute draws, and what DXDispose frees.
class TriangleBrush : public Brush {
 public:
  // In draw mode: select (true) or paint (false).
  bool isSelecting() const;
  void isSelecting(bool value);

  void Draw(const std::shared_ptr<DrawingContext>& context, std::function<void()> completion) override;

 protected:
  enum class EdgeFilter { EdgeDetection, Sobel };
  enum class Triangles { OnClearedTarget, EachOverContent };

  TriangleBrush(std::shared_ptr<EffectBrushInfo> info, EdgeFilter edgeFilter, Triangles triangles);

  // Makes the picture copies and edge map; false while the picture loads.
  bool PreparePictures(const std::shared_ptr<DrawingContext>& context);
  bool HasPictures() const { return prepared_; }
  void ReleasePictures();
  virtual bool Prepare(const std::shared_ptr<DrawingContext>& context) = 0;
  const std::shared_ptr<EffectBrushInfo>& Info() const { return info_; }
  void Teardown() override;

 private:
  void Recompute(const std::shared_ptr<DrawingContext>& context);
  void Redraw(const std::shared_ptr<DrawingContext>& context);
  void Select(const std::shared_ptr<DrawingContext>& context);
  void Paint(const std::shared_ptr<DrawingContext>& context);
  // The picture's pixels and edge map as the component takes them.
  void MakePixels(DrawingContext& context);
  void ReleasePixels();
  void EnsureComponent();
  // The record's outline and fill settings as drawn now.
  struct Look {
    std::shared_ptr<Platform::Graphics::SolidColorBrush> outline;
    float width;
    bool fillChanged;
    Platform::Graphics::ColorF fillColor;
    float alpha;
    std::shared_ptr<Platform::Graphics::StrokeStyle> style;
  };
  Look Looks();
  std::shared_ptr<Platform::Graphics::StrokeStyle> OutlineStyle();

  std::shared_ptr<EffectBrushInfo> info_;
  EdgeFilter edgeFilter_;
  Triangles triangles_;
  bool isSelecting_ = false;
  PendingPicture picture_;
  std::int32_t width_ = 0, height_ = 0;
  bool prepared_ = false;
  std::shared_ptr<Platform::Graphics::Bitmap> source_;
  std::vector<std::uint8_t> sourcePixels_, edgePixels_;
  std::uint32_t sourcePitch_ = 0, edgePitch_ = 0;
  std::shared_ptr<Platform::Graphics::StrokeStyle> outlineStyle_;
};

// The low-poly brush: pictures prepared once per brush, the edge map by Grayscale and Sobel edge
// detection at strength 0.5, each recompute drawn onto a cleared target.
class PolygonTest final : public TriangleBrush {
 public:
  explicit PolygonTest(std::shared_ptr<EffectBrushInfo> info);
  // The next draw makes a new device context; the pictures stay.
  void DXDispose() override {}

 protected:
  bool Prepare(const std::shared_ptr<DrawingContext>& context) override;
};

// The polygon brush: pictures prepared at every draw, the edge map by Grayscale and the engine's
// Sobel effect, each triangle of a recompute drawn over the layer's content.
class PolygonBrush final : public TriangleBrush {
 public:
  explicit PolygonBrush(std::shared_ptr<EffectBrushInfo> info);
  // Frees the picture copies; the next draw loads the picture again.
  void DXDispose() override { ReleasePictures(); }

 protected:
  bool Prepare(const std::shared_ptr<DrawingContext>& context) override;
};

}  // namespace Inkora
