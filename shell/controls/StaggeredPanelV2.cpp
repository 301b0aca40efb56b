/*
 * Lays children out in equal-width columns, putting each child in turn into the column that is
 * shortest so far. The measure pass works out the column count and width and stores them in
 * columns_ and columnWidth_; the arrange pass reads both, so it relies on a measure having run.
 * Both passes walk the children in order with running heights per column.
 */
#include "shell/controls/StaggeredPanelV2.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"

namespace LumivaPro::CustomControl {

using Platform::UI::PropertyMetadata;
using Platform::UI::PropertyOptions;
using Platform::UI::Rect;
using Platform::UI::Size;
using Platform::UI::Thickness;

// All four properties affect measure, so changing one makes the panel work out its columns again.
PLATFORM_UI_PROPERTY(StaggeredPanelV2, double, DesiredColumnWidth, PropertyMetadata(250.0, PropertyOptions::AffectsMeasure))
PLATFORM_UI_PROPERTY(StaggeredPanelV2, Thickness, Padding, PropertyMetadata(Thickness(), PropertyOptions::AffectsMeasure))
PLATFORM_UI_PROPERTY(StaggeredPanelV2, double, ColumnSpacing, PropertyMetadata(0.0, PropertyOptions::AffectsMeasure))
PLATFORM_UI_PROPERTY(StaggeredPanelV2, double, RowSpacing, PropertyMetadata(0.0, PropertyOptions::AffectsMeasure))

StaggeredPanelV2::StaggeredPanelV2() {
  // The column width depends on whether the panel stretches.
  RegisterPropertyChangedCallback(HorizontalAlignmentProperty(), [](Platform::UI::DependencyObject& sender, const auto&) {
    static_cast<StaggeredPanelV2&>(sender).InvalidateMeasure();
  });
}

// The strict comparison lets the leftmost column win a tie: heights of 80, 50 and 50 give index 1.
// The list must not be empty, which holds because columns_ is at least 1.
std::size_t StaggeredPanelV2::GetColumnIndex(const std::vector<double>& heights) {
  std::size_t index = 0;
  for (std::size_t i = 1; i < heights.size(); ++i)
    if (heights[i] < heights[index]) index = i;
  return index;
}

Size StaggeredPanelV2::MeasureOverride(Size availableSize) {
  Thickness padding = Padding();
  double availableWidth = availableSize.Width - padding.Left - padding.Right;
  double availableHeight = availableSize.Height - padding.Top - padding.Bottom;
  double spacing = ColumnSpacing();
  columns_ = 1;
  // Written as negated comparisons so that a NaN width also ends up here.
  if (!(availableWidth > 0) || !(DesiredColumnWidth() > 0)) {
    // Nothing to divide: one column of no width.
    columnWidth_ = 0;
    availableWidth = std::max(0.0, availableWidth);
  } else if (std::isinf(availableWidth)) {
    // Unbounded: one column, and the panel asks for just its width.
    columnWidth_ = DesiredColumnWidth();
    availableWidth = columnWidth_;
  } else {
    columnWidth_ = std::min(DesiredColumnWidth(), availableWidth);
    columns_ = std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(availableWidth / columnWidth_)));
    // The division above ignores the gaps, so the width is checked again with them. With a desired
    // width of 250 and a spacing of 10, three columns need 770: 800 available keeps three, while
    // 760 drops to two.
    double totalWidth = columnWidth_ + static_cast<double>(columns_ - 1) * (columnWidth_ + spacing);
    if (totalWidth > availableWidth && columns_ > 1) --columns_;
    // Stretching shares out what the gaps leave: 800 with three columns and a spacing of 10 gives
    // 780 / 3 = 260 each. Other alignments keep the column width chosen above.
    if (HorizontalAlignment() == Platform::UI::HorizontalAlignment::Stretch) {
      availableWidth -= static_cast<double>(columns_ - 1) * spacing;
      columnWidth_ = std::max(0.0, availableWidth / static_cast<double>(columns_));
    }
  }
  // An empty panel asks for no size at all, not even its padding, but the column values are
  // already stored for the arrange pass.
  if (Children().Size() == 0) return {};
  std::vector<double> heights(columns_, 0.0);
  std::vector<std::size_t> counts(columns_, 0);
  double rowSpacing = RowSpacing();
  for (const auto& child : Children()) {
    std::size_t column = GetColumnIndex(heights);
    child->Measure({std::max(columnWidth_, 0.0), std::max(availableHeight, 0.0)});
    // The row spacing goes only between children, so the first in a column adds none: heights of
    // 100 and 50 with a spacing of 10 make 160.
    heights[column] += child->DesiredSize().Height + (counts[column] > 0 ? rowSpacing : 0);
    ++counts[column];
  }
  // The padding counts into the size asked for, or a panel that does not stretch is arranged
  // too narrow for its own columns.
  return {std::max(availableWidth, 0.0) + padding.Left + padding.Right,
          std::max(*std::max_element(heights.begin(), heights.end()), 0.0) + padding.Top + padding.Bottom};
}

Size StaggeredPanelV2::ArrangeOverride(Size finalSize) {
  Thickness padding = Padding();
  double x0 = padding.Left, y0 = padding.Top;
  double spacing = ColumnSpacing();
  // The columns the measure pass counted, placed within the width inside the padding.
  double innerWidth = finalSize.Width - padding.Left - padding.Right;
  double totalWidth = columnWidth_ + static_cast<double>(columns_ - 1) * (columnWidth_ + spacing);
  // Right takes all the spare width as an offset and Center half of it: 800 inside the padding
  // with 770 of columns shifts them by 15. Left and Stretch start at the left padding.
  switch (HorizontalAlignment()) {
    case Platform::UI::HorizontalAlignment::Right:
      x0 += innerWidth - totalWidth;
      break;
    case Platform::UI::HorizontalAlignment::Center:
      x0 += (innerWidth - totalWidth) * 0.5;
      break;
    default:
      break;
  }
  std::vector<double> heights(columns_, 0.0);
  std::vector<std::size_t> counts(columns_, 0);
  double rowSpacing = RowSpacing();
  for (const auto& child : Children()) {
    std::size_t column = GetColumnIndex(heights);
    double x = x0 + static_cast<double>(column) * (columnWidth_ + spacing);
    // In this pass the heights hold children only, so the spacing is added by count: below
    // children of 100 and 50, with a spacing of 10 and no padding, the next one starts at 170.
    double y = heights[column] + y0 + rowSpacing * static_cast<double>(counts[column]);
    double height = child->DesiredSize().Height;
    child->Arrange(Rect(std::max(x, 0.0), std::max(y, 0.0), std::max(columnWidth_, 0.0), height));
    heights[column] += height;
    ++counts[column];
  }
  return finalSize;
}

}  // namespace LumivaPro::CustomControl

PLATFORM_TYPE(LumivaPro::CustomControl::StaggeredPanelV2) {
  using namespace Platform::UI;
  using P = LumivaPro::CustomControl::StaggeredPanelV2;
  type.Base<Panel>();
  RegisterProperty(type, P::DesiredColumnWidthProperty(), &P::DesiredColumnWidth, &P::DesiredColumnWidth);
  RegisterProperty(type, P::PaddingProperty(), &P::Padding, &P::Padding);
  RegisterProperty(type, P::ColumnSpacingProperty(), &P::ColumnSpacing, &P::ColumnSpacing);
  RegisterProperty(type, P::RowSpacingProperty(), &P::RowSpacing, &P::RowSpacing);
}
