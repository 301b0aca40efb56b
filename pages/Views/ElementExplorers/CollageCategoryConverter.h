#pragma once

#include <string>
#include <typeindex>

#include "platform/runtime/Object.h"
#include "platform/ui/markup/IValueConverter.h"

namespace LumivaPro::Views::ElementExplorers {

// A collage category's face for the collage views' markup: its title (parameter "Title") or its
// layouts as a list (parameter "Layouts"). Bindings cannot read these by name, since the category
// is a catalogue record that is not described for reflection. Anything else shows nothing.
class CollageCategoryConverter final : public Platform::Runtime::Object, public Platform::UI::IValueConverter {
 public:
  Platform::Runtime::Value Convert(const Platform::Runtime::Value& value, std::type_index targetType,
                                   const Platform::Runtime::Value& parameter, const std::string& language) override;
  Platform::Runtime::Value ConvertBack(const Platform::Runtime::Value& value, std::type_index targetType,
                                       const Platform::Runtime::Value& parameter, const std::string& language) override;
};

}  // namespace LumivaPro::Views::ElementExplorers
