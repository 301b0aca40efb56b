/*
 * Gives engine tests small images, touches and rendered output to compare. Colours arrive as Bgra
 * values, which ImageOf packs into bytes before handing them to an XUImage. RenderNow then runs a
 * layer, and Flatten turns the result into a bitmap whose pixels can be read.
 */
#include "EngineTestSupport.h"

#include <exception>

namespace Inkora::Testing {

std::shared_ptr<XUImage> ImageOf(const std::shared_ptr<DrawingContext>& context, std::int32_t width,
                                 const std::vector<Bgra>& pixels) {
  std::vector<std::uint8_t> bytes;
  for (const Bgra& p : pixels) {
    bytes.insert(bytes.end(), {static_cast<std::uint8_t>(p.b), static_cast<std::uint8_t>(p.g),
                               static_cast<std::uint8_t>(p.r), static_cast<std::uint8_t>(p.a)});
  }
  auto image = std::make_shared<XUImage>();
  // The height comes from the pixel count, so the width must not be zero and the rows must be
  // whole: 6144 pixels at width 96 give height 64.
  image->SetSource(context, bytes, width, static_cast<std::int32_t>(pixels.size()) / width);
  return image;
}

std::shared_ptr<XUImage> FilledImage(const std::shared_ptr<DrawingContext>& context, std::uint32_t width,
                                     std::uint32_t height, Bgra colour) {
  return ImageOf(context, static_cast<std::int32_t>(width), std::vector<Bgra>(std::size_t{width} * height, colour));
}

std::shared_ptr<Touch> TouchAt(float x, float y) {
  auto touch = std::make_shared<Touch>();
  touch->Point({x, y});
  return touch;
}

std::shared_ptr<Platform::Graphics::Image> RenderNow(Layer& layer, const std::shared_ptr<DrawingContext>& context,
                                                     std::shared_ptr<Platform::Graphics::Image> below) {
  std::shared_ptr<Platform::Graphics::Image> output;
  // A separate flag tells a null output from a callback that never ran. The callback writes to
  // locals by reference, so it has to run before the return.
  bool called = false;
  layer.Render(context, std::move(below), [&](std::shared_ptr<Platform::Graphics::Image> image) {
    output = std::move(image);
    called = true;
  });
  EXPECT_TRUE(called) << "the layer did not finish at once";
  return output;
}

std::shared_ptr<Platform::Graphics::Bitmap> Flatten(const std::shared_ptr<DrawingContext>& context,
                                                    const Platform::Graphics::Image& image,
                                                    Platform::Graphics::SizeU size) {
  return context->CopyImageToNewBitmap(image, size);
}

std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    // An exception with an empty message gives the same result as no exception; types not derived
    // from std::exception pass through.
    return e.what();
  }
  return {};
}

}  // namespace Inkora::Testing
