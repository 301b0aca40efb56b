#pragma once

#include <cstdint>

#include "engine/brushes/RecordValue.h"
#include "engine/brushes/SVGPathCommand.h"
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

// One drawing command of a vector shape, as the application fills it in; a shape keeps a copy of
// its values (SVGPathCommand, which gives the codes) when the command is added.
class SVGNodeCommands final : public Closable {
 public:
  static constexpr std::int32_t BeginFigure = SVGPathCommand::BeginFigure;
  static constexpr std::int32_t Line = SVGPathCommand::Line;
  static constexpr std::int32_t Cubic = SVGPathCommand::Cubic;
  static constexpr std::int32_t Quadratic = SVGPathCommand::Quadratic;
  static constexpr std::int32_t EndClosed = SVGPathCommand::EndClosed;
  static constexpr std::int32_t EndOpen = SVGPathCommand::EndOpen;

  INKORA_RECORD_VALUE(std::int32_t, Command, command_)
  INKORA_RECORD_VALUE(float, X, x_)
  INKORA_RECORD_VALUE(float, Y, y_)
  INKORA_RECORD_VALUE(float, X1, x1_)
  INKORA_RECORD_VALUE(float, Y1, y1_)
  INKORA_RECORD_VALUE(float, X2, x2_)
  INKORA_RECORD_VALUE(float, Y2, y2_)
  std::uint64_t Version() const { return version_.Value(); }
  // The command's values as they stand now.
  SVGPathCommand Value() const {
    ThrowIfDisposed();
    return {command_, x_, y_, x1_, y1_, x2_, y2_};
  }

 private:
  std::int32_t command_ = 0;
  float x_ = 0, y_ = 0, x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  SVGVersion version_;
};

}  // namespace Inkora
