#include "shell/ToolType.h"

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

std::optional<ToolType> ParseToolType(std::string_view name) {
  return Platform::Runtime::ParseEnumMember<ToolType>(name);
}

std::string ToString(ToolType value) { return Platform::Runtime::EnumMemberName(value); }

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::ToolType) {
  using LumivaPro::Editor::ToolType;
  type.Member("None", ToolType::None);
  type.Member("Canvas", ToolType::Canvas);
  type.Member("AddPhoto", ToolType::AddPhoto);
  type.Member("AddText", ToolType::AddText);
  type.Member("Sticker", ToolType::Sticker);
  type.Member("ShapeMask", ToolType::ShapeMask);
  type.Member("LensFlare", ToolType::LensFlare);
  type.Member("Mask", ToolType::Mask);
  type.Member("Magic", ToolType::Magic);
  type.Member("TinyPlanet", ToolType::TinyPlanet);
  type.Member("Brushes", ToolType::Brushes);
  type.Member("AdjustBrush", ToolType::AdjustBrush);
  type.Member("Runout", ToolType::Runout);
  type.Member("Polygon", ToolType::Polygon);
  type.Member("Effect", ToolType::Effect);
  type.Member("Clipart", ToolType::Clipart);
  type.Member("TextArt", ToolType::TextArt);
  type.Member("Sketch", ToolType::Sketch);
  type.Member("DoubleExposure", ToolType::DoubleExposure);
  type.Member("ColorExposure", ToolType::ColorExposure);
  type.Member("Eraser", ToolType::Eraser);
  type.Member("PersonCutOut", ToolType::PersonCutOut);
  type.Member("Draw", ToolType::Draw);
  type.Member("Lasso", ToolType::Lasso);
  type.Member("CanvasEffect", ToolType::CanvasEffect);
  type.Member("StyleTransfer", ToolType::StyleTransfer);
  type.Member("SelectionShape", ToolType::SelectionShape);
  type.Member("Template", ToolType::Template);
  type.Member("WindowSprite", ToolType::WindowSprite);
  type.Member("StaticPhoto", ToolType::StaticPhoto);
  type.Member("GroupSprites", ToolType::GroupSprites);
  type.Member("MultiSelection", ToolType::MultiSelection);
  type.Member("CollageGrid", ToolType::CollageGrid);
  type.Member("CollageTemplate", ToolType::CollageTemplate);
}
