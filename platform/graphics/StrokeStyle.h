#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/runtime/Object.h"

namespace Platform::Graphics {

enum class CapStyle { Flat, Square, Round, Triangle };
enum class LineJoin { Miter, Bevel, Round, MiterOrBevel };
enum class DashStyle { Solid, Dash, Dot, DashDot, DashDotDot, Custom };

struct StrokeStyleProperties {
  CapStyle startCap = CapStyle::Flat;
  CapStyle endCap = CapStyle::Flat;
  CapStyle dashCap = CapStyle::Flat;
  LineJoin lineJoin = LineJoin::Miter;
  float miterLimit = 10;  // miter length over half the stroke width; at least 1
  DashStyle dashStyle = DashStyle::Solid;
  float dashOffset = 0;  // in stroke widths, moves the pattern toward the start
};

// How a stroke is drawn beyond its width. Dash lengths and the offset are in stroke widths; a
// dash cap adds to each dash, so a zero-length dash with round caps is a dot one width across.
class StrokeStyle final : public Runtime::Object {
 public:
  // `dashes` (on, off, on, …) only with DashStyle::Custom, and then at least one.
  static std::shared_ptr<StrokeStyle> Create(const StrokeStyleProperties& properties,
                                             std::span<const float> dashes = {});

  const StrokeStyleProperties& Properties() const { return properties_; }
  CapStyle StartCap() const { return properties_.startCap; }
  CapStyle EndCap() const { return properties_.endCap; }
  CapStyle DashCap() const { return properties_.dashCap; }
  LineJoin Join() const { return properties_.lineJoin; }
  float MiterLimit() const { return properties_.miterLimit; }
  DashStyle GetDashStyle() const { return properties_.dashStyle; }
  float DashOffset() const { return properties_.dashOffset; }
  // The pattern in stroke widths: the custom dashes or the named style's; empty when solid.
  const std::vector<float>& Dashes() const { return dashes_; }

 private:
  StrokeStyle(const StrokeStyleProperties& properties, std::vector<float> dashes);
  StrokeStyleProperties properties_;
  std::vector<float> dashes_;
};

}  // namespace Platform::Graphics
