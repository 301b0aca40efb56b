#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "TestPictures.h"
#include "engine/core/DrawingContext.h"
#include "engine/core/Layer.h"
#include "engine/core/Touch.h"
#include "engine/core/BitmapInfo.h"
#include "engine/core/XUImage.h"

namespace Inkora::Testing {

using Platform::Graphics::Testing::Bgra;

// An image of `width` × (pixels / width) premultiplied pixels, row by row.
std::shared_ptr<XUImage> ImageOf(const std::shared_ptr<DrawingContext>& context, std::int32_t width,
                                 const std::vector<Bgra>& pixels);
// An image filled with one premultiplied colour.
std::shared_ptr<XUImage> FilledImage(const std::shared_ptr<DrawingContext>& context, std::uint32_t width,
                                     std::uint32_t height, Bgra colour);
// A touch at (x, y).
std::shared_ptr<Touch> TouchAt(float x, float y);
// The layer's output over `below`, which must come at once.
std::shared_ptr<Platform::Graphics::Image> RenderNow(Layer& layer, const std::shared_ptr<DrawingContext>& context,
                                                     std::shared_ptr<Platform::Graphics::Image> below = {});
// An image drawn at the origin into a transparent bitmap of `size`.
std::shared_ptr<Platform::Graphics::Bitmap> Flatten(const std::shared_ptr<DrawingContext>& context,
                                                    const Platform::Graphics::Image& image,
                                                    Platform::Graphics::SizeU size);
// The message of the exception `action` raises; empty when it raises none.
std::string MessageOf(const std::function<void()>& action);

}  // namespace Inkora::Testing
