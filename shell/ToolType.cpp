/*
 * Registers the editor's tool types for reflection and converts between a ToolType and its name.
 * Both conversions rest on the member list at the end, which also attaches a tag text to nearly
 * all members as an attribute. The name and the tag are separate texts: the conversions use the
 * name, and the tag is for code that reads the attribute.
 */
#include "shell/ToolType.h"

#include "platform/runtime/TypeBuilder.h"
#include "shell/controls/ToolTypeHiddenTagInfoAttribute.h"

namespace LumivaPro::Editor {

// The names searched are the strings registered below, not the enumerators themselves, so
// "AddPhoto" is found while its tag "WIN_Image" is not.
std::optional<ToolType> ParseToolType(std::string_view name) {
  return Platform::Runtime::ParseEnumMember<ToolType>(name);
}

// Uses the same registered names as ParseToolType, so the text of a registered member reads back
// as the same value.
std::string ToString(ToolType value) { return Platform::Runtime::EnumMemberName(value); }

}  // namespace LumivaPro::Editor

// Each enumerator needs its own line here. One added only to the enum would compile, but its name
// would not parse and ToString would give "" for it.
PLATFORM_TYPE(LumivaPro::Editor::ToolType) {
  using LumivaPro::Editor::ToolType;
  using Tag = LumivaPro::CustomAtributes::HiddenTags::ToolTypeHiddenTagInfoAttribute;
  // The one member without a tag, so code that reads the attribute must allow for its absence.
  type.Member("None", ToolType::None);
  type.Member("Canvas", ToolType::Canvas).Attribute(Tag("WIN_Canvas"));
  // A tag cannot be worked out from the member's name: AddPhoto has "WIN_Image" here, and AddText
  // below has "WIN_Text".
  type.Member("AddPhoto", ToolType::AddPhoto).Attribute(Tag("WIN_Image"));
  type.Member("AddText", ToolType::AddText).Attribute(Tag("WIN_Text"));
  type.Member("Sticker", ToolType::Sticker).Attribute(Tag("WIN_Sticker"));
  type.Member("ShapeMask", ToolType::ShapeMask).Attribute(Tag("WIN_ShapeMask"));
  type.Member("LensFlare", ToolType::LensFlare).Attribute(Tag("WIN_LensFlare"));
  type.Member("Mask", ToolType::Mask).Attribute(Tag("WIN_Mask"));
  type.Member("Magic", ToolType::Magic).Attribute(Tag("WIN_Magic"));
  type.Member("TinyPlanet", ToolType::TinyPlanet).Attribute(Tag("WIN_TinyPlanet"));
  type.Member("Brushes", ToolType::Brushes).Attribute(Tag("WIN_Brushes"));
  type.Member("AdjustBrush", ToolType::AdjustBrush).Attribute(Tag("WIN_AdjustBrush"));
  type.Member("Runout", ToolType::Runout).Attribute(Tag("WIN_Runout"));
  type.Member("Polygon", ToolType::Polygon).Attribute(Tag("WIN_Polygon"));
  type.Member("Effect", ToolType::Effect).Attribute(Tag("WIN_Effect"));
  type.Member("Clipart", ToolType::Clipart).Attribute(Tag("WIN_Clipart"));
  type.Member("TextArt", ToolType::TextArt).Attribute(Tag("WIN_TextArt"));
  type.Member("Sketch", ToolType::Sketch).Attribute(Tag("WIN_Sketch"));
  type.Member("DoubleExposure", ToolType::DoubleExposure).Attribute(Tag("WIN_DoubleExposure"));
  type.Member("ColorExposure", ToolType::ColorExposure).Attribute(Tag("WIN_ColorExposure"));
  type.Member("Eraser", ToolType::Eraser).Attribute(Tag("WIN_Eraser"));
  type.Member("PersonCutOut", ToolType::PersonCutOut).Attribute(Tag("WIN_PersonCutOut"));
  type.Member("Draw", ToolType::Draw).Attribute(Tag("WIN_Draw"));
  type.Member("Lasso", ToolType::Lasso).Attribute(Tag("WIN_Lasso"));
  // This tag and the next leave the WIN_ pattern: one has a space and no prefix, the other is in
  // lower case with underscores.
  type.Member("CanvasEffect", ToolType::CanvasEffect).Attribute(Tag("Canvas Effect"));
  type.Member("StyleTransfer", ToolType::StyleTransfer).Attribute(Tag("windows_style_transfer"));
  type.Member("SelectionShape", ToolType::SelectionShape).Attribute(Tag("WIN_SelectionShape"));
  type.Member("Template", ToolType::Template).Attribute(Tag("WIN_Template"));
  type.Member("WindowSprite", ToolType::WindowSprite).Attribute(Tag("WIN_WindowSprite"));
  type.Member("StaticPhoto", ToolType::StaticPhoto).Attribute(Tag("WIN_StaticPhoto"));
  type.Member("GroupSprites", ToolType::GroupSprites).Attribute(Tag("WIN_GroupSprites"));
  type.Member("MultiSelection", ToolType::MultiSelection).Attribute(Tag("WIN_MultiSelection"));
  type.Member("CollageGrid", ToolType::CollageGrid).Attribute(Tag("WIN_CollageGrid"));
  type.Member("CollageTemplate", ToolType::CollageTemplate).Attribute(Tag("WIN_CollageTemplate"));
}
