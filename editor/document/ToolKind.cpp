/*
 * Ties each ToolKind value to its text name and converts in both directions. The registration
 * block at the end pairs names with values, and the two functions hand their work to the runtime's
 * enum helpers, so neither holds a name list of its own.
 */
#include "editor/document/ToolKind.h"

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

std::optional<ToolKind> ParseToolKind(std::string_view name) {
  // An unknown name comes back as nullopt rather than an exception, so callers must test the
  // result before using it.
  return Platform::Runtime::ParseEnumMember<ToolKind>(name);
}

std::string ToString(ToolKind value) { return Platform::Runtime::EnumMemberName(value); }

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::ToolKind) {
  using LumivaPro::Editor::ToolKind;
  // Each string must match its enumerator letter for letter, because the sprite factory derives a
  // ToolType from it by dropping "ToolModel": "TextToolModel" gives Text. A new enumerator needs
  // its own entry here as well as in the header.
  type.Member("CanvasToolModel", ToolKind::CanvasToolModel);
  type.Member("BrushesToolModel", ToolKind::BrushesToolModel);
  type.Member("LutEffectToolModel", ToolKind::LutEffectToolModel);
  type.Member("MaskToolModel", ToolKind::MaskToolModel);
  type.Member("PhotoToolModel", ToolKind::PhotoToolModel);
  type.Member("StickerToolModel", ToolKind::StickerToolModel);
  type.Member("TextToolModel", ToolKind::TextToolModel);
  type.Member("PolygonToolModel", ToolKind::PolygonToolModel);
  type.Member("MagicToolModel", ToolKind::MagicToolModel);
  type.Member("CanvasEffectToolModel", ToolKind::CanvasEffectToolModel);
  type.Member("StyleTransferToolModel", ToolKind::StyleTransferToolModel);
  type.Member("RunoutToolModel", ToolKind::RunoutToolModel);
  type.Member("SketchToolModel", ToolKind::SketchToolModel);
  type.Member("DoubleExposureToolModel", ToolKind::DoubleExposureToolModel);
  type.Member("ColorExposureToolModel", ToolKind::ColorExposureToolModel);
  type.Member("EraserToolModel", ToolKind::EraserToolModel);
  type.Member("DrawToolModel", ToolKind::DrawToolModel);
  type.Member("PersonCutOutToolModel", ToolKind::PersonCutOutToolModel);
  type.Member("LassoToolModel", ToolKind::LassoToolModel);
  type.Member("ShapeEraseToolModel", ToolKind::ShapeEraseToolModel);
  type.Member("CollageGridToolModel", ToolKind::CollageGridToolModel);
  type.Member("CollageTemplateToolModel", ToolKind::CollageTemplateToolModel);
  type.Member("TemplateToolModel", ToolKind::TemplateToolModel);
  type.Member("StaticPhotoToolModel", ToolKind::StaticPhotoToolModel);
}
