/*
 * Maps a bound boolean to an outline thickness in one direction only; converting back yields an
 * empty value.
 */
#include "editor/workspace/views/StrokeConverter.h"

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Views {

Platform::Runtime::Value StrokeConverter::Convert(const Platform::Runtime::Value& value, std::type_index,
                                                  const Platform::Runtime::Value&, const std::string&) {
  // The type test comes first, so a value that holds no bool gives 0.0 and never reaches As<bool>.
  const bool selected = value.Is<bool>() && value.As<bool>();
  return selected ? SelectedThickness : 0.0;
}

Platform::Runtime::Value StrokeConverter::ConvertBack(const Platform::Runtime::Value&, std::type_index,
                                                      const Platform::Runtime::Value&, const std::string&) {
  return {};
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::StrokeConverter) {}
