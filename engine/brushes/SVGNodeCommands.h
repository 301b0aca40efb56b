#pragma once

#include <cstdint>

#include "engine/brushes/RecordValue.h"
#include "engine/core/Closable.h"

namespace Inkora {

// The version of a part of a vector picture: every change takes a fresh number from one
// process-wide count, so the latest change anywhere in a picture carries its largest number.
class SVGVersion final {
 public:
  SVGVersion() : value_(Next()) {}
  SVGVersion& operator++() {
    value_ = Next();
    return *this;
  }
  std::uint64_t Value() const { return value_; }

 private:
  static std::uint64_t Next();
  std::uint64_t value_;
};

// One drawing command of a vector shape, in the shape's own units: 1 begins a filled figure at
// (X, Y), 2 a line to (X, Y), 3 a cubic through (X, Y) and (X1, Y1) to (X2, Y2), 4 a quadratic
// through (X, Y) to (X1, Y1), 5 ends the figure closed, −256 open; other codes add nothing.
class SVGNodeCommands final : public Closable {
 public:
  static constexpr std::int32_t BeginFigure = 1;
  static constexpr std::int32_t Line = 2;
  static constexpr std::int32_t Cubic = 3;
  static constexpr std::int32_t Quadratic = 4;
  static constexpr std::int32_t EndClosed = 5;
  static constexpr std::int32_t EndOpen = -256;

  SVGNodeCommands() = default;
  // A whole command at once, with one version: files hold a great many of them.
  SVGNodeCommands(std::int32_t command, float x, float y, float x1 = 0, float y1 = 0, float x2 = 0, float y2 = 0)
      : command_(command), x_(x), y_(y), x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}

  INKORA_RECORD_VALUE(std::int32_t, Command, command_)
  INKORA_RECORD_VALUE(float, X, x_)
  INKORA_RECORD_VALUE(float, Y, y_)
  INKORA_RECORD_VALUE(float, X1, x1_)
  INKORA_RECORD_VALUE(float, Y1, y1_)
  INKORA_RECORD_VALUE(float, X2, x2_)
  INKORA_RECORD_VALUE(float, Y2, y2_)
  std::uint64_t Version() const { return version_.Value(); }

 private:
  std::int32_t command_ = 0;
  float x_ = 0, y_ = 0, x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  SVGVersion version_;
};

}  // namespace Inkora
