#pragma once

#include <memory>
#include <string>
#include <typeindex>

#include "platform/runtime/Object.h"
#include "platform/runtime/Value.h"
#include "platform/ui/markup/IValueConverter.h"
#include "platform/ui/media/SolidColorBrush.h"

namespace Lumiva::Converters {

// The converters the layouts bind through. Each reads its value as text: a text as it is, a
// boolean as "True" or "False", a number in the user's culture, an enumeration by member name.
// Target type, parameter and language are ignored; nothing here throws on a bad value.

// Red for a true text (letter case ignored), a dark grey for anything else; back always true.
class BoolToBrushColorConverter final : public Platform::Runtime::Object, public Platform::UI::IValueConverter {
 public:
  BoolToBrushColorConverter();
  Platform::Runtime::Value Convert(const Platform::Runtime::Value& value, std::type_index targetType,
                                   const Platform::Runtime::Value& parameter, const std::string& language) override;
  Platform::Runtime::Value ConvertBack(const Platform::Runtime::Value& value, std::type_index targetType,
                                       const Platform::Runtime::Value& parameter, const std::string& language) override;

 private:
  std::shared_ptr<Platform::UI::SolidColorBrush> _red;
  std::shared_ptr<Platform::UI::SolidColorBrush> _black;
};

// True shows, anything else hides; back: "Visible" is true, anything else false.
class BoolToVisibilityConverter final : public Platform::Runtime::Object, public Platform::UI::IValueConverter {
 public:
  Platform::Runtime::Value Convert(const Platform::Runtime::Value& value, std::type_index targetType,
                                   const Platform::Runtime::Value& parameter, const std::string& language) override;
  Platform::Runtime::Value ConvertBack(const Platform::Runtime::Value& value, std::type_index targetType,
                                       const Platform::Runtime::Value& parameter, const std::string& language) override;
};

// True hides, false shows, anything else hides; back: "Collapsed" is true, anything else false.
class BoolToVisibilityReverceConverter final : public Platform::Runtime::Object,
                                               public Platform::UI::IValueConverter {
 public:
  Platform::Runtime::Value Convert(const Platform::Runtime::Value& value, std::type_index targetType,
                                   const Platform::Runtime::Value& parameter, const std::string& language) override;
  Platform::Runtime::Value ConvertBack(const Platform::Runtime::Value& value, std::type_index targetType,
                                       const Platform::Runtime::Value& parameter, const std::string& language) override;
};

// "75" and "75%"; an empty text stays empty both ways.
class StringWithPrecentConverter final : public Platform::Runtime::Object, public Platform::UI::IValueConverter {
 public:
  Platform::Runtime::Value Convert(const Platform::Runtime::Value& value, std::type_index targetType,
                                   const Platform::Runtime::Value& parameter, const std::string& language) override;
  Platform::Runtime::Value ConvertBack(const Platform::Runtime::Value& value, std::type_index targetType,
                                       const Platform::Runtime::Value& parameter, const std::string& language) override;
};

// "Vertical" or "Horizontal" exactly; anything else is Horizontal. Back gives the text.
class StringToOrientationConverter final : public Platform::Runtime::Object, public Platform::UI::IValueConverter {
 public:
  Platform::Runtime::Value Convert(const Platform::Runtime::Value& value, std::type_index targetType,
                                   const Platform::Runtime::Value& parameter, const std::string& language) override;
  Platform::Runtime::Value ConvertBack(const Platform::Runtime::Value& value, std::type_index targetType,
                                       const Platform::Runtime::Value& parameter, const std::string& language) override;
};

}  // namespace Lumiva::Converters
