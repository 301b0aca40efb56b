#pragma once

#include <string>
#include <typeindex>

#include "platform/runtime/Object.h"
#include "platform/ui/markup/IValueConverter.h"

namespace LumivaPro::Views {

// A sprite's size in pixels as a dimension box shows it. Pixels are view units divided by the
// canvas scale in single precision, so a typed 300 can come back as 299.99997: a value within
// 0.001 of a whole number counts as that number before the box rounds it down. Anything that is
// not a number shows as no value.
class PixelSizeConverter final : public Platform::Runtime::Object, public Platform::UI::IValueConverter {
 public:
  static double Shown(double pixels);

  Platform::Runtime::Value Convert(const Platform::Runtime::Value& value, std::type_index targetType,
                                   const Platform::Runtime::Value& parameter, const std::string& language) override;
  Platform::Runtime::Value ConvertBack(const Platform::Runtime::Value& value, std::type_index targetType,
                                       const Platform::Runtime::Value& parameter, const std::string& language) override;
};

}  // namespace LumivaPro::Views
