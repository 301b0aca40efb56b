#pragma once

#include "platform/ui/media/GeneralTransform.h"
#include "platform/ui/core/Matrix.h"

namespace Platform::UI {

// An affine transform; subclasses describe it by properties and compute its matrix.
class Transform : public GeneralTransform {
 public:
  virtual Matrix Value() const = 0;

  std::optional<Point> TryTransform(Point point) const override;
  Rect TransformBounds(const Rect& rect) const override;
  std::shared_ptr<GeneralTransform> Inverse() const override;

 protected:
  Transform() = default;
};

}  // namespace Platform::UI
