/*
 * Declares a rotation kept as three numbers, from which Value builds the matrix.
 */
#pragma once

#include "platform/ui/media/Transform.h"

namespace Platform::UI {

// Turns clockwise by Angle degrees about (CenterX, CenterY).
class RotateTransform : public Transform {
 public:
  double Angle() const;
  void Angle(double value);
  // The centre makes no difference while the angle is 0 or a whole turn.
  double CenterX() const;
  void CenterX(double value);
  double CenterY() const;
  void CenterY(double value);
  Matrix Value() const override;

  static const DependencyProperty& AngleProperty();
  static const DependencyProperty& CenterXProperty();
  static const DependencyProperty& CenterYProperty();
};

}  // namespace Platform::UI
