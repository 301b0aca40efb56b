/*
 * Turns a stream into a parsed SVG document and reports graphics failures as engine ones.
 */
#include "engine/brushes/SvgStream.h"

#include "engine/core/EngineException.h"
#include "platform/graphics/GraphicsException.h"

namespace Inkora {

using namespace Platform::Graphics;

std::shared_ptr<SvgDocument> ReadSvgDocument(const std::shared_ptr<Platform::Storage::Stream>& stream) {
  if (!stream) throw EngineException(ErrorCode::NullPointer, "The SVG document has no stream");
  try {
    // Checked before reading, so an oversized stream is never loaded as text.
    if (stream->Size() > SvgLimits::InputBytes) {
      throw GraphicsException(ErrorCode::MaximumSizeExceeded, "The SVG document is larger than 8 MiB");
    }
    stream->Seek(0);
    return SvgDocument::Parse(stream->ReadToEndAsText(), SvgDocument::DefaultViewport);
  } catch (const GraphicsException& e) {
    // Code and message carry over; other exception types pass through unchanged.
    throw EngineException(e.Code(), e.what());
  }
}

}  // namespace Inkora
