#pragma once

#include <vector>

#include "platform/ui/layout/ColumnDefinition.h"
#include "platform/ui/layout/DefinitionCollection.h"
#include "platform/ui/layout/Panel.h"
#include "platform/ui/layout/RowDefinition.h"

namespace Platform::UI {

// Lays children out in rows and columns. A row or column is fixed (pixels), sized to the content
// of the cells that span only it or other non-star tracks (Auto), or takes a weighted share of
// what is left (star); on an axis without bounds, star tracks size to content like Auto ones.
// Without definitions there is one star row and one star column. Grid.Row/Column beyond the last
// track, or negative, clamp to the grid; spans clamp to what is left.
class Grid : public Panel {
 public:
  Grid();
  ~Grid() override;

  DefinitionCollection<RowDefinition>& RowDefinitions() noexcept { return rows_; }
  DefinitionCollection<ColumnDefinition>& ColumnDefinitions() noexcept { return columns_; }
  double RowSpacing() const;
  void RowSpacing(double value);
  double ColumnSpacing() const;
  void ColumnSpacing(double value);

  static int GetRow(const DependencyObject& element);
  static void SetRow(DependencyObject& element, int value);
  static int GetColumn(const DependencyObject& element);
  static void SetColumn(DependencyObject& element, int value);
  static int GetRowSpan(const DependencyObject& element);
  static void SetRowSpan(DependencyObject& element, int value);
  static int GetColumnSpan(const DependencyObject& element);
  static void SetColumnSpan(DependencyObject& element, int value);

  static const DependencyProperty& RowSpacingProperty();
  static const DependencyProperty& ColumnSpacingProperty();
  static const DependencyProperty& RowProperty();
  static const DependencyProperty& ColumnProperty();
  static const DependencyProperty& RowSpanProperty();
  static const DependencyProperty& ColumnSpanProperty();

  // One row or column during layout.
  struct Track {
    GridUnitType unit = GridUnitType::Star;
    double value = 1;  // pixels, or the star weight
    double min = 0;
    double max = 0;
    double size = 0;     // fixed, content so far (Auto), or the resolved share (star)
    double content = 0;  // star: the largest content of its cells
  };

 protected:
  Size MeasureOverride(Size availableSize) override;
  Size ArrangeOverride(Size finalSize) override;

 private:
  struct Cell;
  std::vector<Cell> CellsOf(const std::vector<Track>& columns, const std::vector<Track>& rows) const;

  DefinitionCollection<RowDefinition> rows_{*this};
  DefinitionCollection<ColumnDefinition> columns_{*this};
  // The tracks the last measure settled: Auto sizes carry over to arrange.
  std::vector<Track> measuredColumns_;
  std::vector<Track> measuredRows_;
};

}  // namespace Platform::UI
