#pragma once

#include <string>
#include <typeindex>

#include "platform/runtime/Object.h"
#include "platform/ui/markup/IValueConverter.h"

namespace LumivaPro::Views {

// A layer row's thumbnail as the picture an image element shows: its bitmap as it is, or the
// picture at its address. Anything else shows none.
class LayerBannerConverter final : public Platform::Runtime::Object, public Platform::UI::IValueConverter {
 public:
  Platform::Runtime::Value Convert(const Platform::Runtime::Value& value, std::type_index targetType,
                                   const Platform::Runtime::Value& parameter, const std::string& language) override;
  Platform::Runtime::Value ConvertBack(const Platform::Runtime::Value& value, std::type_index targetType,
                                       const Platform::Runtime::Value& parameter, const std::string& language) override;
};

}  // namespace LumivaPro::Views
