/*
 * Declares a transform described by two offsets, from which Value computes the matrix that the
 * inherited Transform operations use.
 */
#pragma once

#include "platform/ui/media/Transform.h"

namespace Platform::UI {

class TranslateTransform : public Transform {
 public:
  double X() const;
  void X(double value);
  double Y() const;
  void Y(double value);
  Matrix Value() const override;

  static const DependencyProperty& XProperty();
  static const DependencyProperty& YProperty();
};

}  // namespace Platform::UI
