#pragma once

#include <string>
#include <typeindex>

#include "platform/runtime/Object.h"
#include "platform/ui/markup/IValueConverter.h"

namespace LumivaPro::Views {

// Between the filter sprite's texture, held as the document's IEffectTexture, and the texture
// list's entry, a catalogue Detail: a box of one is not a box of the other. A texture that is not
// a catalogue entry, or anything else, gives none.
class EffectTextureConverter final : public Platform::Runtime::Object, public Platform::UI::IValueConverter {
 public:
  Platform::Runtime::Value Convert(const Platform::Runtime::Value& value, std::type_index targetType,
                                   const Platform::Runtime::Value& parameter, const std::string& language) override;
  Platform::Runtime::Value ConvertBack(const Platform::Runtime::Value& value, std::type_index targetType,
                                       const Platform::Runtime::Value& parameter, const std::string& language) override;
};

}  // namespace LumivaPro::Views
