/*
 * Checks the tag that each tool carries as an attribute on its enumeration member. One test goes
 * through a full table of tools and tags and then asks for values that have none. The other uses a
 * small enumeration, registered here, to see what the general attribute query does when a member
 * carries two attributes of the asked type.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "shell/controls/ToolTypeExtensions.h"

namespace HiddenTagSamples {
// One member has a single tag and the other has two, a case that the table of tools below does not
// contain.
enum class Twice { Once, Doubled };
}  // namespace HiddenTagSamples

PLATFORM_TYPE(HiddenTagSamples::Twice) {
  using Tag = LumivaPro::CustomAtributes::HiddenTags::ToolTypeHiddenTagInfoAttribute;
  // Attribute returns the member again, so calls can be chained and the same attribute type can be
  // added twice.
  type.Member("Once", HiddenTagSamples::Twice::Once).Attribute(Tag("one"));
  type.Member("Doubled", HiddenTagSamples::Twice::Doubled).Attribute(Tag("a")).Attribute(Tag("b"));
}

namespace {

using LumivaPro::CustomAtributes::HiddenTags::ToolTypeEnumExtensions;
using LumivaPro::CustomAtributes::HiddenTags::ToolTypeExtensions;
using LumivaPro::CustomAtributes::HiddenTags::ToolTypeHiddenTagInfoAttribute;
using LumivaPro::Editor::ToolType;

TEST(ToolHiddenTagsTest, EveryToolButNoneCarriesItsTag) {
  // The tags are written out because they do not follow from the names: AddPhoto has "WIN_Image",
  // CanvasEffect has "Canvas Effect" and StyleTransfer is in lower case.
  const std::vector<std::pair<ToolType, std::string>> tags = {
      {ToolType::Canvas, "WIN_Canvas"},
      {ToolType::AddPhoto, "WIN_Image"},
      {ToolType::AddText, "WIN_Text"},
      {ToolType::Sticker, "WIN_Sticker"},
      {ToolType::ShapeMask, "WIN_ShapeMask"},
      {ToolType::LensFlare, "WIN_LensFlare"},
      {ToolType::Mask, "WIN_Mask"},
      {ToolType::Magic, "WIN_Magic"},
      {ToolType::TinyPlanet, "WIN_TinyPlanet"},
      {ToolType::Brushes, "WIN_Brushes"},
      {ToolType::AdjustBrush, "WIN_AdjustBrush"},
      {ToolType::Runout, "WIN_Runout"},
      {ToolType::Polygon, "WIN_Polygon"},
      {ToolType::Effect, "WIN_Effect"},
      {ToolType::Clipart, "WIN_Clipart"},
      {ToolType::TextArt, "WIN_TextArt"},
      {ToolType::Sketch, "WIN_Sketch"},
      {ToolType::DoubleExposure, "WIN_DoubleExposure"},
      {ToolType::ColorExposure, "WIN_ColorExposure"},
      {ToolType::Eraser, "WIN_Eraser"},
      {ToolType::PersonCutOut, "WIN_PersonCutOut"},
      {ToolType::Draw, "WIN_Draw"},
      {ToolType::Lasso, "WIN_Lasso"},
      {ToolType::CanvasEffect, "Canvas Effect"},
      {ToolType::StyleTransfer, "windows_style_transfer"},
      {ToolType::SelectionShape, "WIN_SelectionShape"},
      {ToolType::Template, "WIN_Template"},
      {ToolType::WindowSprite, "WIN_WindowSprite"},
      {ToolType::StaticPhoto, "WIN_StaticPhoto"},
      {ToolType::GroupSprites, "WIN_GroupSprites"},
      {ToolType::MultiSelection, "WIN_MultiSelection"},
      {ToolType::CollageGrid, "WIN_CollageGrid"},
      {ToolType::CollageTemplate, "WIN_CollageTemplate"},
  };
  // Notices a row lost from the table, which the loop alone would not.
  ASSERT_EQ(tags.size(), 33u);
  for (const auto& [tool, tag] : tags) EXPECT_EQ(ToolTypeExtensions::GetHiddenTag(tool), tag) << static_cast<int>(tool);
  EXPECT_EQ(ToolTypeExtensions::GetHiddenTag(ToolType::None), std::nullopt);
  // A number without a member behind it gives no value, just as None does, and raises no error.
  EXPECT_EQ(ToolTypeExtensions::GetHiddenTag(static_cast<ToolType>(99)), std::nullopt);
}

TEST(ToolHiddenTagsTest, TwoAttributesOfTheAskedTypeFailAsASingleElementQuery) {
  // The query returns a pointer, so it is checked for null before the tag is read.
  const auto* once = ToolTypeEnumExtensions::GetAttribute<ToolTypeHiddenTagInfoAttribute>(HiddenTagSamples::Twice::Once);
  ASSERT_NE(once, nullptr);
  EXPECT_EQ(once->HiddenTag(), "one");
  try {
    // With two matches the query does not pick the first one but throws.
    ToolTypeEnumExtensions::GetAttribute<ToolTypeHiddenTagInfoAttribute>(HiddenTagSamples::Twice::Doubled);
    FAIL() << "no error";
  } catch (const Platform::Runtime::InvalidOperationException& error) {
    // The same wording that .NET uses when a single-element query with a condition finds several.
    EXPECT_STREQ(error.what(), "Sequence contains more than one matching element");
  }
}

}  // namespace
