/*
 * Declares a transform set through nine independent numbers, which Value combines into the matrix.
 */
#pragma once

#include "platform/ui/media/Transform.h"

namespace Platform::UI {

// Scale, skew, rotation (all about the centre), then translation, in that order.
class CompositeTransform : public Transform {
 public:
  // The point that stays in place under the scale, skew and rotation. Moving it changes nothing
  // while the scales are 1 and the skews and rotation 0.
  double CenterX() const;
  void CenterX(double value);
  double CenterY() const;
  void CenterY(double value);
  // A scale of 0 flattens its axis, which leaves the transform without an inverse.
  double ScaleX() const;
  void ScaleX(double value);
  double ScaleY() const;
  void ScaleY(double value);
  double SkewX() const;
  void SkewX(double value);
  double SkewY() const;
  void SkewY(double value);
  double Rotation() const;
  void Rotation(double value);
  double TranslateX() const;
  void TranslateX(double value);
  double TranslateY() const;
  void TranslateY(double value);
  // Computed on each call, so a result held by a caller does not follow later property changes.
  Matrix Value() const override;

  static const DependencyProperty& CenterXProperty();
  static const DependencyProperty& CenterYProperty();
  static const DependencyProperty& ScaleXProperty();
  static const DependencyProperty& ScaleYProperty();
  static const DependencyProperty& SkewXProperty();
  static const DependencyProperty& SkewYProperty();
  static const DependencyProperty& RotationProperty();
  static const DependencyProperty& TranslateXProperty();
  static const DependencyProperty& TranslateYProperty();
};

}  // namespace Platform::UI
