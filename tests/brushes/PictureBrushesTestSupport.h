#pragma once

#include <functional>
#include <memory>

#include "EffectPictures.h"
#include "EngineTestSupport.h"
#include "engine/core/Brush.h"

namespace Inkora::Testing {

// A photo-like picture of `width` × `height` as an engine image.
inline std::shared_ptr<XUImage> ScenePicture(const std::shared_ptr<DrawingContext>& context, std::uint32_t width,
                                             std::uint32_t height) {
  auto image = std::make_shared<XUImage>();
  image->CreateBitmapFor(context, *Platform::Graphics::Testing::Scene({width, height}));
  return image;
}

// An image without a bitmap whose loads the test completes: Finish gives it `picture`'s pixels
// and reports the load.
struct PictureOnRequest {
  explicit PictureOnRequest(std::shared_ptr<DrawingContext> context) : context(std::move(context)) {
    image->LoadRequestHandler([this](std::shared_ptr<DrawingContext>, UImageLoadedHandler loaded) {
      ++requests;
      pending = std::move(loaded);
    });
  }
  void Finish(const std::shared_ptr<XUImage>& picture) {
    if (picture) image->CreateBitmapFor(context, *picture->GetBitmap());
    auto loaded = std::move(pending);
    pending = nullptr;
    if (loaded) loaded(context, image);
  }
  std::shared_ptr<DrawingContext> context;
  std::shared_ptr<XUImage> image = std::make_shared<XUImage>();
  UImageLoadedHandler pending;
  int requests = 0;
};

// The brush drawn by a fresh layer of `size` holding `below`; its output and how often the brush
// completed.
struct Drawn {
  std::shared_ptr<Platform::Graphics::Bitmap> picture;
  int completions = 0;
};
inline Drawn DrawInLayer(const std::shared_ptr<DrawingContext>& context, const std::shared_ptr<Brush>& brush,
                         Platform::Graphics::SizeU size, Bgra below = {0, 0, 0, 0}) {
  auto canvas = FilledImage(context, size.width, size.height, below);
  auto target = DrawingContext::CloneContext(*context, context->CreateBitmapCopy(*canvas->GetBitmap()));
  Drawn drawn;
  brush->Draw(target, [&] { ++drawn.completions; });
  drawn.picture = target->GetTargetBitmap();
  return drawn;
}

}  // namespace Inkora::Testing

namespace Inkora::Testing {

// The largest channel difference between two bitmaps of one size.
inline int LargestDifference(const Platform::Graphics::Bitmap& a, const Platform::Graphics::Bitmap& b) {
  using Platform::Graphics::Testing::PixelAt;
  int largest = 0;
  for (std::uint32_t y = 0; y < a.PixelSize().height; ++y) {
    for (std::uint32_t x = 0; x < a.PixelSize().width; ++x) {
      const Bgra p = PixelAt(a, x, y), q = PixelAt(b, x, y);
      largest = std::max({largest, std::abs(p.b - q.b), std::abs(p.g - q.g), std::abs(p.r - q.r), std::abs(p.a - q.a)});
    }
  }
  return largest;
}

}  // namespace Inkora::Testing
