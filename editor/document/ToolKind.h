#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace LumivaPro::Editor {

// The identity of a tool-model class, one member per class and named exactly as the class. A
// resource names the tool that is to handle it by one of these; the sprite factory reads the
// member's name ("CollageGridToolModel" less "ToolModel" is the ToolType CollageGrid).
enum class ToolKind : std::int32_t {
  CanvasToolModel = 0,
  BrushesToolModel = 1,
  LutEffectToolModel = 2,
  MaskToolModel = 3,
  PhotoToolModel = 4,
  StickerToolModel = 5,
  TextToolModel = 6,
  PolygonToolModel = 7,
  MagicToolModel = 8,
  CanvasEffectToolModel = 9,
  StyleTransferToolModel = 10,
  RunoutToolModel = 11,
  SketchToolModel = 12,
  DoubleExposureToolModel = 13,
  ColorExposureToolModel = 14,
  EraserToolModel = 15,
  DrawToolModel = 16,
  PersonCutOutToolModel = 17,
  LassoToolModel = 18,
  ShapeEraseToolModel = 19,
  CollageGridToolModel = 20,
  CollageTemplateToolModel = 21,
  TemplateToolModel = 22,
  StaticPhotoToolModel = 23,
};

// The member named exactly `name` (letter case counts); nullopt for any other text.
std::optional<ToolKind> ParseToolKind(std::string_view name);
// The member's name; "" for a value that is no member.
std::string ToString(ToolKind value);

}  // namespace LumivaPro::Editor
