#pragma once

#include <string>
#include <typeindex>

#include "platform/runtime/Value.h"

namespace Platform::UI {

// Turns a binding's source value into the target's and back. Converters are objects in resources,
// so a class implementing this derives from Runtime::Object too.
class IValueConverter {
 public:
  virtual ~IValueConverter() = default;
  virtual Runtime::Value Convert(const Runtime::Value& value, std::type_index targetType,
                                 const Runtime::Value& parameter, const std::string& language) = 0;
  virtual Runtime::Value ConvertBack(const Runtime::Value& value, std::type_index targetType,
                                     const Runtime::Value& parameter, const std::string& language) = 0;
};

}  // namespace Platform::UI
