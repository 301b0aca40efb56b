/*
 * Writes effect ids out as text, both for callers and for the error raised when a text cannot be
 * parsed as one.
 */
#include "platform/graphics/EffectId.h"

#include "platform/graphics/GraphicsException.h"
#include "platform/runtime/Hex.h"

namespace Platform::Graphics {

void EffectId::Malformed(std::string_view text) {
  throw GraphicsException(ErrorCode::InvalidArgument,
                          "\"" + std::string(text) + "\" is not an effect id of the form "
                          "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX");
}

std::string EffectId::ToString() const {
  std::string text = "{";
  for (std::size_t i = 0; i < bytes_.size(); ++i) {
    // Counted in bytes, not digits: dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12
    // grouping.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    Runtime::Hex::AppendByte(text, bytes_[i], Runtime::HexCase::Upper);
  }
  return text + "}";
}

}  // namespace Platform::Graphics
