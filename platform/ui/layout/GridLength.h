#pragma once

#include <string_view>

namespace Platform::UI {

enum class GridUnitType { Auto = 0, Pixel = 1, Star = 2 };

// The size of a grid row or column: fixed pixels, sized to content, or a weighted share of the
// space left over.
struct GridLength {
  double Value = 1;
  UI::GridUnitType GridUnitType = UI::GridUnitType::Star;

  static constexpr GridLength Auto() { return {1, UI::GridUnitType::Auto}; }
  static constexpr GridLength Pixels(double value) { return {value, UI::GridUnitType::Pixel}; }
  static constexpr GridLength Star(double weight = 1) { return {weight, UI::GridUnitType::Star}; }

  // "Auto", "*", "2.5*" or "120" (invariant numbers, any case for "Auto"); a negative or
  // non-finite number fails with a format error, like any other text.
  static GridLength Parse(std::string_view text);

  constexpr bool IsAuto() const { return GridUnitType == UI::GridUnitType::Auto; }
  constexpr bool IsAbsolute() const { return GridUnitType == UI::GridUnitType::Pixel; }
  constexpr bool IsStar() const { return GridUnitType == UI::GridUnitType::Star; }

  friend bool operator==(const GridLength&, const GridLength&) = default;
};

}  // namespace Platform::UI
