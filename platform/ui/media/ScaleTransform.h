/*
 * Declares a transform described by four double properties, a scale and a center for each axis.
 * Value computes the matrix that the point, bounds and inverse operations inherited from Transform
 * work with.
 */
#pragma once

#include "platform/ui/media/Transform.h"

namespace Platform::UI {

class ScaleTransform : public Transform {
 public:
  double ScaleX() const;
  void ScaleX(double value);
  double ScaleY() const;
  void ScaleY(double value);
  double CenterX() const;
  void CenterX(double value);
  double CenterY() const;
  void CenterY(double value);
  Matrix Value() const override;

  static const DependencyProperty& ScaleXProperty();
  static const DependencyProperty& ScaleYProperty();
  static const DependencyProperty& CenterXProperty();
  static const DependencyProperty& CenterYProperty();
};

}  // namespace Platform::UI
