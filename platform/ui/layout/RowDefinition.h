/*
 * Describes one grid row by answering the size and limit questions of DefinitionBase with its
 * height properties, which lets layout treat rows and columns alike. The actual height is the size
 * stored by the last arrange.
 */
#pragma once

#include "platform/ui/layout/DefinitionBase.h"

namespace Platform::UI {

class RowDefinition : public DefinitionBase {
 public:
  RowDefinition() = default;
  explicit RowDefinition(GridLength height);

  GridLength Height() const;
  void Height(GridLength value);
  double MinHeight() const;
  void MinHeight(double value);
  double MaxHeight() const;
  void MaxHeight(double value);
  double ActualHeight() const noexcept { return ActualSize(); }

  GridLength UserSize() const override { return Height(); }
  double UserMinSize() const override { return MinHeight(); }
  double UserMaxSize() const override { return MaxHeight(); }

  static const DependencyProperty& HeightProperty();
  static const DependencyProperty& MinHeightProperty();
  static const DependencyProperty& MaxHeightProperty();
};

}  // namespace Platform::UI
