#pragma once

#include <memory>

#include "platform/graphics/SvgDocument.h"
#include "platform/storage/Stream.h"

namespace Inkora {

// The SVG document a brush is handed as a stream, read from the stream's start through the
// document's safe parsing (SVG files come from the network). Fails with an EngineException for
// no stream, a stream past SvgLimits::InputBytes, or a document the parser refuses.
std::shared_ptr<Platform::Graphics::SvgDocument> ReadSvgDocument(
    const std::shared_ptr<Platform::Storage::Stream>& stream);

}  // namespace Inkora
