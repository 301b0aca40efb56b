/*
 * A transform whose matrix is set directly instead of being worked out from angles, scales or
 * offsets.
 */
#pragma once

#include "platform/ui/media/Transform.h"

namespace Platform::UI {

class MatrixTransform : public Transform {
 public:
  MatrixTransform() = default;
  explicit MatrixTransform(UI::Matrix matrix);

  UI::Matrix Matrix() const;
  void Matrix(UI::Matrix value);
  UI::Matrix Value() const override { return Matrix(); }

  static const DependencyProperty& MatrixProperty();
};

}  // namespace Platform::UI
