#pragma once

#include <memory>

#include "platform/graphics/Geometry.h"

namespace Platform::Graphics {

// Another geometry's figures under a transform; strokes of it keep their own width.
class TransformedGeometry final : public Geometry {
 public:
  static std::shared_ptr<TransformedGeometry> Create(std::shared_ptr<const Geometry> source,
                                                     const Matrix3x2& transform);
  const std::shared_ptr<const Geometry>& SourceGeometry() const { return source_; }
  const Matrix3x2& Transform() const { return transform_; }

 private:
  TransformedGeometry(std::shared_ptr<const Geometry> source, const Matrix3x2& transform);
  std::shared_ptr<const Geometry> source_;
  Matrix3x2 transform_;
};

}  // namespace Platform::Graphics
