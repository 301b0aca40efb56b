#pragma once

#include <string>
#include <typeindex>

#include "platform/runtime/Object.h"
#include "platform/ui/markup/IValueConverter.h"

namespace LumivaPro::Views {

// The face of a command box's command or a tool box's tool: its caption (parameter "Title") or its
// icon name (parameter "Thumbnail"). Bindings cannot read these by name, since the commands' and
// tools' own classes are not described for reflection. Anything else shows nothing.
class EditorItemFaceConverter final : public Platform::Runtime::Object, public Platform::UI::IValueConverter {
 public:
  Platform::Runtime::Value Convert(const Platform::Runtime::Value& value, std::type_index targetType,
                                   const Platform::Runtime::Value& parameter, const std::string& language) override;
  Platform::Runtime::Value ConvertBack(const Platform::Runtime::Value& value, std::type_index targetType,
                                       const Platform::Runtime::Value& parameter, const std::string& language) override;
};

}  // namespace LumivaPro::Views
