/*
 * Builds the scene that eraser tests draw on and measures how far two bitmaps differ. The picture
 * is copied into a layer's texture, and a second copy becomes the target of the working context.
 * Pass refreshes that second copy before it draws, so the texture keeps its pixels, while Render
 * draws through the layer and its brushes. The comparison functions read raw four-byte pixels row
 * by row.
 */
#include "EraserBrushesSupport.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Inkora::Testing {

using namespace Platform::Graphics;

std::shared_ptr<XUImage> ImageOfBitmap(const std::shared_ptr<DrawingContext>& context, const Bitmap& bitmap) {
  const SizeU size = bitmap.PixelSize();
  // Rows are packed here without padding, while the bitmap's stride may exceed width × 4, so each
  // row is copied on its own.
  std::vector<std::uint8_t> bytes(std::size_t{size.width} * size.height * 4);
  for (std::uint32_t y = 0; y < size.height; ++y) {
    std::memcpy(bytes.data() + std::size_t{y} * size.width * 4, bitmap.Bits() + std::size_t{y} * bitmap.Stride(),
                std::size_t{size.width} * 4);
  }
  auto image = std::make_shared<XUImage>();
  image->SetSource(context, bytes, static_cast<std::int32_t>(size.width), static_cast<std::int32_t>(size.height));
  return image;
}

EraserScene::EraserScene(SizeU size, float width, float height) : picture(Platform::Graphics::Testing::Scene(size)) {
  layer = std::make_shared<Layer>(ImageOfBitmap(context, *picture), false);
  layer->Width(width > 0 ? width : static_cast<float>(size.width));
  layer->Height(height > 0 ? height : static_cast<float>(size.height));
  // This has to follow the layer's creation, because Texture() reads the layer.
  working = DrawingContext::CloneContext(*context, context->CreateBitmapCopy(*Texture()));
}

bool EraserScene::Pass(Brush& brush) {
  Working()->CopyFromBitmap({0, 0}, *Texture());
  bool completed = false;
  // The callback refers to a local, so the brush has to complete before Draw returns.
  brush.Draw(working, [&] { completed = true; });
  return completed;
}

void EraserScene::Render() { RenderNow(*layer, context); }

std::vector<std::shared_ptr<Touch>> Wave(float x0, float x1, float y, float amplitude, int count) {
  std::vector<std::shared_ptr<Touch>> touches;
  for (int i = 0; i < count; ++i) {
    // A single touch gets t = 0, which avoids dividing by zero. Wave(20, 180, 70, 10, 5) puts its
    // second touch at t = 0.25: x = 60, y = 70 + 10 × sin 3 ≈ 71.4.
    const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0;
    touches.push_back(TouchAt(x0 + (x1 - x0) * t, y + amplitude * std::sin(t * 12.0f)));
  }
  return touches;
}

int LargestDifference(const Bitmap& a, const Bitmap& b) {
  const SizeU size = a.PixelSize();
  // One more than two bytes can differ, so unequal sizes exceed any real difference.
  if (!(size == b.PixelSize())) return 256;
  int largest = 0;
  for (std::uint32_t y = 0; y < size.height; ++y) {
    const std::uint8_t* pa = a.Bits() + std::size_t{y} * a.Stride();
    const std::uint8_t* pb = b.Bits() + std::size_t{y} * b.Stride();
    for (std::uint32_t i = 0; i < size.width * 4; ++i) largest = std::max(largest, std::abs(pa[i] - pb[i]));
  }
  return largest;
}

int PixelsApart(const Bitmap& a, const Bitmap& b, int tolerance) {
  // Only the size of `a` bounds the loops, so `b` must be at least as large.
  const SizeU size = a.PixelSize();
  int count = 0;
  for (std::uint32_t y = 0; y < size.height; ++y) {
    for (std::uint32_t x = 0; x < size.width; ++x) {
      const std::uint8_t* pa = a.Bits() + std::size_t{y} * a.Stride() + 4 * x;
      const std::uint8_t* pb = b.Bits() + std::size_t{y} * b.Stride() + 4 * x;
      bool apart = false;
      for (int c = 0; c < 4; ++c) apart = apart || std::abs(pa[c] - pb[c]) > tolerance;
      count += apart;
    }
  }
  return count;
}

bool SamePixels(const Bitmap& a, const Bitmap& b) { return LargestDifference(a, b) == 0; }

}  // namespace Inkora::Testing
