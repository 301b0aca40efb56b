/*
 * Defines the enumerations, with fixed 32-bit values, and the callback types that the engine's
 * drawing code shares.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace Inkora {

class DrawingContext;
class XUImage;

// −1 and 26 are the engine's own modes; 0 to 25 are the blend effect's modes in its order.
enum class BlendModes : std::int32_t {
  // Lies outside the range of real modes, −1 to 26, so it cannot be mistaken for one.
  NonSeted = -2,
  Normal = -1,
  Multiply = 0,
  // Counts on from Multiply: Screen is 1, Overlay 11, Division 25. Inserting or moving a name
  // shifts the later values out of the blend effect's order.
  Screen,
  Darken,
  Lighten,
  Dissolve,
  ColorBurn,
  LinearBurn,
  DarkenColor,
  LighterColor,
  ColorDodge,
  LinearDodge,
  Overlay,
  SoftLight,
  HardLight,
  VivifLight,
  LinearLight,
  PinLight,
  HardMix,
  Difference,
  Exclusion,
  Hue,
  Saturation,
  Color,
  Luminosity,
  Subtract,
  Division,
  CutImage = 26,
};

// Hue and Saturation are 2 and 0 here but 20 and 21 in BlendModes, so never cast between the two.
enum class AdjustBrushModes : std::int32_t { Saturation = 0, Colorize = 1, Hue = 2, Temp = 3, Tint = 4 };
enum class BrushesModes : std::int32_t { Sticker = 0, Neon = 1, Dotted = 2, Object = 3 };
enum class Direction : std::int32_t {
  Left = 0,
  Right = 1,
  Up = 2,
  Down = 3,
  SplitVertical = 4,
  SplitHorizontal = 5,
};
enum class ObjectMode : std::int32_t { None = 0, Object = 1, Mask = 2, InvertedMask = 3 };
// Values 0 to 5 run parallel to Direction; PixelStretchRunout has no counterpart there.
enum class RunoutType : std::int32_t {
  LeftRunout = 0,
  RightRunout = 1,
  UpRunout = 2,
  DownRunout = 3,
  DualRunoutVertical = 4,
  DualRunoutHorizontal = 5,
  PixelStretchRunout = 6,
};
enum class TextAligment : std::int32_t {
  TEXT_ALIGNMENT_LEADING = 0,
  TEXT_ALIGNMENT_TRAILING = 1,
  TEXT_ALIGNMENT_CENTER = 2,
  TEXT_ALIGNMENT_JUSTIFIED = 3,
};

// The engine's delegate types. An empty function stands for "no delegate".
using DrawCompleted = std::function<void()>;
using UImageLoadedHandler = std::function<void(std::shared_ptr<DrawingContext>, std::shared_ptr<XUImage>)>;
using UImageLoadRequestHandler = std::function<void(std::shared_ptr<DrawingContext>, UImageLoadedHandler)>;
using LoadComplated = std::function<void()>;
using Loaded = std::function<void()>;
using Completed = std::function<void()>;
using DrawLut = std::function<void(std::int32_t index, std::shared_ptr<XUImage> image)>;
using ProcessCompleated = std::function<void()>;

}  // namespace Inkora
