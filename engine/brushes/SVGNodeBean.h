#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/brushes/RecordValue.h"
#include "engine/brushes/SVGNodeCommands.h"
#include "engine/brushes/SVGPathCommand.h"
#include "engine/core/Closable.h"
#include "platform/graphics/SvgLimits.h"

namespace Inkora {

// One vector shape: its commands in drawing order, kept by value, and its paint. Colours are
// 0xAARRGGBB of which only R, G and B are used; the stroke is opaque and Opacity (1/255 steps) is
// the fill's alone. A GradientID of one space fills with FillColor; any other id names a gradient
// of the bean. Caps are 0 flat, 1 square, 2 round, 3 triangle; joins 0 miter, 1 bevel, 2 round,
// 3 miter-or-bevel.
class SVGNodeBean final : public Closable {
 public:
  static constexpr const char* SolidFill = " ";
  // A shape keeps no more commands than an SVG document keeps segments of one path: shapes come
  // from files, and a hostile one could otherwise cost minutes to draw.
  static constexpr std::size_t MaxCommands = Platform::Graphics::SvgLimits::ListItems;

  // Appends the command's values as they stand: a later change to the command object does not
  // reach the shape (SetCommand does). Fails with ArgumentNull for no command. Commands beyond
  // MaxCommands are dropped, noted once in the diagnostic trace.
  void AddNodeCommand(const std::shared_ptr<SVGNodeCommands>& command);
  void AddNodeCommand(const SVGPathCommand& command);
  // Appends the commands in order, as one change: the same as adding them one by one.
  void AddNodeCommands(std::span<const SVGPathCommand> commands);
  // Replaces the command at `index`; fails with ArgumentOutOfRange past the last one.
  void SetCommand(std::size_t index, const SVGPathCommand& command);
  const std::vector<SVGPathCommand>& Commands() const;

  INKORA_RECORD_VALUE(std::string, GradientID, gradientId_)
  INKORA_RECORD_VALUE(std::int32_t, StrokeColor, strokeColor_)
  INKORA_RECORD_VALUE(std::int32_t, FillColor, fillColor_)
  INKORA_RECORD_VALUE(std::int32_t, Opacity, opacity_)
  INKORA_RECORD_VALUE(std::int32_t, StrokeCapStyle, strokeCapStyle_)
  INKORA_RECORD_VALUE(std::int32_t, StrokeJoinStyle, strokeJoinStyle_)
  INKORA_RECORD_VALUE(float, StrokeWidth, strokeWidth_)
  std::uint64_t Version() const { return version_.Value(); }

 protected:
  void Teardown() override { commands_.clear(); }

 private:
  void NoteDropped();

  std::vector<SVGPathCommand> commands_;
  bool dropping_ = false;
  std::string gradientId_ = SolidFill;
  std::int32_t strokeColor_ = 0, fillColor_ = 0, opacity_ = 1, strokeCapStyle_ = 0, strokeJoinStyle_ = 0;
  float strokeWidth_ = 0;
  SVGVersion version_;
};

}  // namespace Inkora
