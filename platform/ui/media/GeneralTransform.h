#pragma once

#include <memory>
#include <optional>

#include "platform/ui/core/DependencyObject.h"
#include "platform/ui/core/Point.h"
#include "platform/ui/core/Rect.h"

namespace Platform::UI {

// Maps points from one coordinate space to another.
class GeneralTransform : public DependencyObject {
 public:
  // Fails with an invalid-operation error where TryTransform has no answer.
  Point TransformPoint(Point point) const;
  virtual std::optional<Point> TryTransform(Point point) const = 0;
  virtual Rect TransformBounds(const Rect& rect) const = 0;
  // The mapping back; null when there is none (a scale of 0).
  virtual std::shared_ptr<GeneralTransform> Inverse() const = 0;

 protected:
  GeneralTransform() = default;
};

}  // namespace Platform::UI
