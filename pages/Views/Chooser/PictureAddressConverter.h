#pragma once

#include <string>
#include <typeindex>

#include "platform/runtime/Object.h"
#include "platform/ui/markup/IValueConverter.h"

namespace LumivaPro::Views {

// A picture's address (a web address, a file's full path, or a file itself) as the picture an image
// element shows; an empty or missing address shows none. A bitmap made in memory shows as it is.
class PictureAddressConverter final : public Platform::Runtime::Object, public Platform::UI::IValueConverter {
 public:
  Platform::Runtime::Value Convert(const Platform::Runtime::Value& value, std::type_index targetType,
                                   const Platform::Runtime::Value& parameter, const std::string& language) override;
  Platform::Runtime::Value ConvertBack(const Platform::Runtime::Value& value, std::type_index targetType,
                                       const Platform::Runtime::Value& parameter, const std::string& language) override;

  // A bitmap made in memory, held as itself or as an object read through reflection, as the
  // picture an image element shows; empty for anything else.
  static Platform::Runtime::Value InMemoryPicture(const Platform::Runtime::Value& value);
};

}  // namespace LumivaPro::Views
