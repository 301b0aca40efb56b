#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/core/DependencyObject.h"
#include "platform/ui/core/Point.h"
#include "platform/ui/core/Rect.h"

namespace Platform::Graphics {
class Geometry;
}

namespace Platform::UI {

// An area described by figures, in the coordinates of the shape that uses it.
class Geometry : public DependencyObject {
 public:
  // The graphics layer's form of the area, made again after every change.
  virtual std::shared_ptr<Graphics::Geometry> ToGraphics() const = 0;

  Rect Bounds() const;
  bool FillContains(Point point) const;

  // The path mini-language ("F1 M 0,0 L 10,0 ..."). Path data comes from markup and files, so it
  // is outside input: malformed text fails with a format error naming the byte offset.
  static std::shared_ptr<Geometry> Parse(std::string_view text);

 protected:
  Geometry() = default;
};

}  // namespace Platform::UI
