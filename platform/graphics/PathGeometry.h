#pragma once

#include <cstdint>
#include <memory>

#include "platform/graphics/Geometry.h"

namespace Platform::Graphics {

// A geometry built once through the sink that Open returns; usable after the sink's Close.
class PathGeometry final : public Geometry {
 public:
  static std::shared_ptr<PathGeometry> Create();

  // The sink that fills this geometry; a second Open fails with WrongState.
  std::shared_ptr<GeometrySink> Open();
  std::uint32_t FigureCount() const;
  std::uint32_t SegmentCount() const;

  const detail::PathData& Path() const override;

 private:
  class Sink;
  PathGeometry();

  bool opened_ = false;
  bool closed_ = false;
};

}  // namespace Platform::Graphics
