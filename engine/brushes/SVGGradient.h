#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/brushes/RecordValue.h"
#include "engine/brushes/SVGNodeCommands.h"
#include "engine/core/Closable.h"

namespace Inkora {

// A gradient fill of vector shapes: type 1 linear from (StartX, StartY) to (EndX, EndY), type 2
// radial about (StartX, StartY) with its origin offset by (EndX, EndY) and Radius both ways.
// Stops are kept by ascending offset, one colour (0xAARRGGBB, alpha unused) per offset. The
// transform elements a, b, c, d, e, f map x′ = a·x + c·y + e, y′ = b·x + d·y + f.
class SVGGradient final : public Closable {
 public:
  static constexpr std::int32_t Linear = 1;
  static constexpr std::int32_t Radial = 2;

  SVGGradient() { transform_.reserve(6); }

  // Inserts the stop, or replaces the colour of the stop at an equal offset. Fails with
  // ArgumentOutOfRange for an offset that is not a finite number.
  void SetAt(float offset, std::int32_t color);
  void AddTransfMatrixElement(float element);
  const std::map<float, std::int32_t>& Stops() const;
  const std::vector<float>& TransformElements() const;

  INKORA_RECORD_VALUE(std::int32_t, GradientType, gradientType_)
  INKORA_RECORD_VALUE(float, StartX, startX_)
  INKORA_RECORD_VALUE(float, StartY, startY_)
  INKORA_RECORD_VALUE(float, EndX, endX_)
  INKORA_RECORD_VALUE(float, EndY, endY_)
  INKORA_RECORD_VALUE(float, Radius, radius_)
  std::uint64_t Version() const { return version_.Value(); }

 protected:
  void Teardown() override {
    stops_.clear();
    transform_.clear();
  }

 private:
  std::map<float, std::int32_t> stops_;
  std::vector<float> transform_;
  std::int32_t gradientType_ = 0;
  float startX_ = 0, startY_ = 0, endX_ = 0, endY_ = 0, radius_ = 0;
  SVGVersion version_;
};

}  // namespace Inkora
