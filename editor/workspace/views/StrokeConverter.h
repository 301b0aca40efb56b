#pragma once

#include <string>
#include <typeindex>

#include "platform/runtime/Object.h"
#include "platform/ui/markup/IValueConverter.h"

namespace LumivaPro::Views {

// A cell's outline thickness from its sprite's IsEnabled: 3.0 for the selected cell, 0 for the
// others and for anything that is not a boolean. There is no way back.
class StrokeConverter final : public Platform::Runtime::Object, public Platform::UI::IValueConverter {
 public:
  static constexpr double SelectedThickness = 3.0;

  Platform::Runtime::Value Convert(const Platform::Runtime::Value& value, std::type_index targetType,
                                   const Platform::Runtime::Value& parameter, const std::string& language) override;
  Platform::Runtime::Value ConvertBack(const Platform::Runtime::Value& value, std::type_index targetType,
                                       const Platform::Runtime::Value& parameter, const std::string& language) override;
};

}  // namespace LumivaPro::Views
