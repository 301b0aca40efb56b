/*
 * Turns the text of a catalogue item's kind into its enum value by scanning a fixed table of
 * names. An enumerator without a row in that table cannot be parsed, so a new one has to be added
 * here as well.
 */
#include "editor/workspace/categories/DetailType.h"

#include <utility>

namespace Lumiva::Editor::Categories {

std::optional<DetailType> ParseDetailType(std::string_view name) {
  static constexpr std::pair<std::string_view, DetailType> names[] = {
      {"None", DetailType::None},
      {"Default", DetailType::Default},
      {"Color", DetailType::Color},
      {"Gradient", DetailType::Gradient},
      {"ColorPicker", DetailType::ColorPicker},
      {"Pattern", DetailType::Pattern},
      {"NoneCase", DetailType::NoneCase},
      {"GreenGlow", DetailType::GreenGlow},
      {"VHSExposure", DetailType::VHSExposure},
      {"DoubleExposure", DetailType::DoubleExposure},
      {"ColorExposure", DetailType::ColorExposure},
      {"MultyShape", DetailType::MultyShape},
  };
  for (const auto& [text, value] : names) {
    // The whole text must match: "Color" gives DetailType::Color, while "color" runs through the
    // table and ends at nullopt.
    if (text == name) return value;
  }
  return std::nullopt;
}

}  // namespace Lumiva::Editor::Categories
