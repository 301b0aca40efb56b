#include "platform/graphics/EffectId.h"

#include "platform/graphics/GraphicsException.h"

namespace Platform::Graphics {

void EffectId::Malformed(std::string_view text) {
  throw GraphicsException(ErrorCode::InvalidArgument,
                          "\"" + std::string(text) + "\" is not an effect id of the form "
                          "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX");
}

std::string EffectId::ToString() const {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text = "{";
  for (std::size_t i = 0; i < bytes_.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[bytes_[i] >> 4];
    text += kHex[bytes_[i] & 15];
  }
  return text + "}";
}

}  // namespace Platform::Graphics
