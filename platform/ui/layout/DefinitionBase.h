#pragma once

#include "platform/ui/core/DependencyObject.h"
#include "platform/ui/layout/GridLength.h"

namespace Platform::UI {

class UIElement;
template <class T>
class DefinitionCollection;

// What rows and columns of a grid share: a size, its limits, and the result of the last layout.
// A definition belongs to one grid at a time; changing it lays the grid out again.
class DefinitionBase : public DependencyObject {
 public:
  virtual GridLength UserSize() const = 0;
  virtual double UserMinSize() const = 0;
  virtual double UserMaxSize() const = 0;

  // Placement after the last arrange: offset from the grid's top-left corner, and size.
  double ActualOffset() const noexcept { return actualOffset_; }
  double ActualSize() const noexcept { return actualSize_; }

 protected:
  DefinitionBase() = default;
  void OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) override;

 private:
  template <class T>
  friend class DefinitionCollection;
  friend class Grid;

  UIElement* owner_ = nullptr;
  double actualOffset_ = 0;
  double actualSize_ = 0;
};

}  // namespace Platform::UI
