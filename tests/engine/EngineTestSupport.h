#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "TestPictures.h"
#include "engine/core/DrawingContext.h"
#include "engine/core/XUImage.h"

namespace Inkora::Testing {

using Platform::Graphics::Testing::Bgra;

// An image of `width` × (pixels / width) premultiplied pixels, row by row.
std::shared_ptr<XUImage> ImageOf(const std::shared_ptr<DrawingContext>& context, std::int32_t width,
                                 const std::vector<Bgra>& pixels);
// An image filled with one premultiplied colour.
std::shared_ptr<XUImage> FilledImage(const std::shared_ptr<DrawingContext>& context, std::uint32_t width,
                                     std::uint32_t height, Bgra colour);
// The message of the exception `action` raises; empty when it raises none.
std::string MessageOf(const std::function<void()>& action);

}  // namespace Inkora::Testing
