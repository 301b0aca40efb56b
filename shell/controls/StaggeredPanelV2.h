#pragma once

#include <cstddef>
#include <vector>

#include "platform/ui/layout/Panel.h"
#include "platform/ui/core/Thickness.h"

namespace LumivaPro::CustomControl {

// Lays its children out in equal columns, each child going to the shortest column so far (ties to
// the leftmost), like bricks. Columns are at most DesiredColumnWidth wide; with Stretch alignment
// they share the width. Arrange places the columns counted by the measure pass.
class StaggeredPanelV2 : public Platform::UI::Panel {
 public:
  StaggeredPanelV2();

  double DesiredColumnWidth() const;
  void DesiredColumnWidth(double value);
  Platform::UI::Thickness Padding() const;
  void Padding(Platform::UI::Thickness value);
  double ColumnSpacing() const;
  void ColumnSpacing(double value);
  double RowSpacing() const;
  void RowSpacing(double value);

  static const Platform::UI::DependencyProperty& DesiredColumnWidthProperty();
  static const Platform::UI::DependencyProperty& PaddingProperty();
  static const Platform::UI::DependencyProperty& ColumnSpacingProperty();
  static const Platform::UI::DependencyProperty& RowSpacingProperty();

  // The index of the smallest height; ties go to the lowest index. `heights` is never empty.
  static std::size_t GetColumnIndex(const std::vector<double>& heights);

 protected:
  Platform::UI::Size MeasureOverride(Platform::UI::Size availableSize) override;
  Platform::UI::Size ArrangeOverride(Platform::UI::Size finalSize) override;

 private:
  double columnWidth_ = 0;
  std::size_t columns_ = 1;
};

}  // namespace LumivaPro::CustomControl
