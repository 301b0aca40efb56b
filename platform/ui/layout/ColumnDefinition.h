/*
 * Describes one grid column by mapping its width properties onto the axis-neutral size and limits
 * of DefinitionBase, so that the same layout code can serve columns and rows. The actual width
 * reads back what the last arrange stored.
 */
#pragma once

#include "platform/ui/layout/DefinitionBase.h"

namespace Platform::UI {

class ColumnDefinition : public DefinitionBase {
 public:
  ColumnDefinition() = default;
  explicit ColumnDefinition(GridLength width);

  GridLength Width() const;
  void Width(GridLength value);
  double MinWidth() const;
  void MinWidth(double value);
  double MaxWidth() const;
  void MaxWidth(double value);
  double ActualWidth() const noexcept { return ActualSize(); }

  GridLength UserSize() const override { return Width(); }
  double UserMinSize() const override { return MinWidth(); }
  double UserMaxSize() const override { return MaxWidth(); }

  static const DependencyProperty& WidthProperty();
  static const DependencyProperty& MinWidthProperty();
  static const DependencyProperty& MaxWidthProperty();
};

}  // namespace Platform::UI
