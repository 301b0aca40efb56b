#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/SolidColorBrush.h"
#include "platform/ui/core/Color.h"

namespace Platform::Imaging {
class PixelBuffer;
}
namespace Platform::Graphics {
class AffineTransform2DEffect;
class BlendEffect;
class GaussianBlurEffect;
}

namespace Platform::UI {

class Brush;
class ImageSource;

// What lies below an element over some pixels of the target, as a bitmap of just those pixels.
using BackdropSource = std::function<std::shared_ptr<Graphics::Bitmap>(const Graphics::RectI& pixels)>;

// The bitmaps that pictures are drawn from, made once per decoded picture and kept while the
// picture lives.
class PictureBitmaps {
 public:
  // None for a picture not decoded yet, or a source that has no pixels.
  std::shared_ptr<const Graphics::Bitmap> Of(const ImageSource& source);

 private:
  struct Entry {
    std::weak_ptr<const Imaging::PixelBuffer> pixels;
    std::shared_ptr<const Graphics::Bitmap> bitmap;
  };
  std::unordered_map<const Imaging::PixelBuffer*, Entry> entries_;
};

// Paints the element tree's brushes through a device context that is drawing, in the coordinates
// its transform is set to. Brush positions (gradient points, pictures) are fractions of `box`, the
// area the brush spans. The two toolkit brushes read what is already in the target under the
// area. The blend reads the target's own pixels (inside an opacity group: what lies below the
// group); the blur reads the backdrop it is given.
class BrushPainter {
 public:
  BrushPainter(Graphics::DeviceContext& context, PictureBitmaps& pictures);
  ~BrushPainter();

  // `box` is `rect` itself unless given.
  void FillRectangle(const Brush& brush, const Graphics::RectF& rect, double opacity,
                     const Graphics::RectF* box = nullptr);
  void FillGeometry(const Brush& brush, const Graphics::Geometry& area, const Graphics::RectF& box, double opacity);
  void Stroke(const Brush& brush, const Graphics::Geometry& outline, const Graphics::RectF& box, float width,
              double opacity);
  // The graphics layer's form of an ordinary brush, valid until the next call; null for a brush
  // that paints nothing or reads the target.
  const Graphics::Brush* ToGraphics(const Brush& brush, const Graphics::RectF& box, double opacity);
  // Where blurring brushes take what lies below from, until changed; none draws them as nothing.
  void Backdrop(const BackdropSource* source) { backdrop_ = source; }
  // A solid colour, valid until the next call.
  const Graphics::Brush* Solid(Color color, double opacity);
  // How far outside an area a brush may change pixels, in view pixels.
  static double Reach(const Brush& brush);

 private:
  bool ReadsTarget(const Brush& brush) const;
  void FillFromTarget(const Brush& brush, const Graphics::Geometry* area, const Graphics::RectF& box, double opacity);

  Graphics::DeviceContext& context_;
  PictureBitmaps& pictures_;
  const BackdropSource* backdrop_ = nullptr;
  std::shared_ptr<Graphics::SolidColorBrush> solid_;
  std::shared_ptr<Graphics::Brush> made_;
  std::shared_ptr<Graphics::BlendEffect> blend_;
  std::shared_ptr<Graphics::AffineTransform2DEffect> placed_;
  std::shared_ptr<Graphics::GaussianBlurEffect> blur_;
};

}  // namespace Platform::UI
