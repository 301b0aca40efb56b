/*
 * Holds the editor's enums to fixed names, order and numbers, and their parsers to exact matches.
 * One template takes a space-separated list of names in numeric order plus a parse function, and
 * compares the runtime's reflected members, ToString and the parser with it. A second test links
 * two of the enums: it cuts the suffix from one's name and parses the rest as the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/document/LayerItemModel.h"
#include "editor/document/Modes.h"
#include "editor/document/ResourceItemType.h"
#include "editor/document/SketchType.h"
#include "editor/document/ToolKind.h"
#include "platform/runtime/Type.h"
#include "shell/ToolType.h"

using namespace LumivaPro::Editor;

namespace {

// An empty list gives no pieces, and two spaces in a row would give an empty name, so the lists
// below keep exactly one space where two string literals join.
std::vector<std::string> Split(const std::string& names) {
  std::vector<std::string> result;
  std::size_t start = 0;
  while (start < names.size()) {
    const auto end = names.find(' ', start);
    // For the last name `end` is npos; the count is then far too large, and substr cuts it to what
    // is left.
    result.push_back(names.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return result;
}

// Every member reads back its name and parses from exactly that name, numbered from 0 in order;
// the same name in another letter case parses as nothing.
template <class E, class Parse>
void ExpectMembers(const std::string& names, Parse parse) {
  const auto expected = Split(names);
  const auto members = Platform::Runtime::Type::Of<E>().EnumMembers();
  // Stops here on a length mismatch, because the loop indexes `members` by the expected count.
  // Only this call ends: the lists after it are still checked.
  ASSERT_EQ(members.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto value = static_cast<E>(i);
    EXPECT_EQ(members[i]->Name(), expected[i]);
    EXPECT_EQ(members[i]->Number(), static_cast<std::int64_t>(i));
    EXPECT_EQ(ToString(value), expected[i]);
    EXPECT_EQ(parse(expected[i]), value) << expected[i];
    std::string lower = expected[i];
    // Lowering one letter is enough, "None" to "none", but it needs names that start with a
    // capital.
    lower[0] = static_cast<char>(std::tolower(lower[0]));
    EXPECT_FALSE(parse(lower).has_value()) << lower;
  }
  EXPECT_FALSE(parse("").has_value());
  // One past the last number has no name: for the four names of Modes that is 4.
  EXPECT_EQ(ToString(static_cast<E>(expected.size())), "");
}

}  // namespace

TEST(EditorKindsTest, EveryMemberReadsBackItsNameAndParsesFromItExactly) {
  ExpectMembers<ToolType>(
      "None Canvas AddPhoto AddText Sticker ShapeMask LensFlare Mask Magic TinyPlanet Brushes AdjustBrush Runout "
      "Polygon Effect Clipart TextArt Sketch DoubleExposure ColorExposure Eraser PersonCutOut Draw Lasso "
      "CanvasEffect StyleTransfer SelectionShape Template WindowSprite StaticPhoto GroupSprites MultiSelection "
      "CollageGrid CollageTemplate",
      ParseToolType);
  ExpectMembers<ResourceItemType>(
      "Canvas Photo Lut Text Magic Mask Polygon Sketch SketchPolygon SketchBackground Sticker Brushes Stretch "
      "PixelStretch DoubleExposureBackground DoubleExposureOverlay ColorExposureBackground ColorExposureOverlay "
      "StaticPhoto ShapeErase CollageImage Collage GroupSprites MultiSelection CanvasEffect StyleTransfer",
      ParseResourceItemType);
  ExpectMembers<Modes>("None ObjectMode EraserMode CropMode", ParseModes);
  ExpectMembers<SketchType>("Sketch1 Sketch2 Sketch3 Sketch4 Sketch5 Sketch6", ParseSketchType);
  ExpectMembers<LayerModelType>("None Parent Child BannerWB BannerURI BannerSVG", ParseLayerModelType);
  // The tool models of the service locator's table, in its order.
  ExpectMembers<ToolKind>(
      "CanvasToolModel BrushesToolModel LutEffectToolModel MaskToolModel PhotoToolModel StickerToolModel "
      "TextToolModel PolygonToolModel MagicToolModel CanvasEffectToolModel StyleTransferToolModel RunoutToolModel "
      "SketchToolModel DoubleExposureToolModel ColorExposureToolModel EraserToolModel DrawToolModel "
      "PersonCutOutToolModel LassoToolModel ShapeEraseToolModel CollageGridToolModel CollageTemplateToolModel "
      "TemplateToolModel StaticPhotoToolModel",
      ParseToolKind);
}

TEST(EditorKindsTest, AToolKindNameLessToolModelNamesItsToolType) {
  struct Case {
    ToolKind kind;
    std::optional<ToolType> tool;
  };
  const std::vector<Case> cases = {
      {ToolKind::CollageGridToolModel, ToolType::CollageGrid},
      {ToolKind::CollageTemplateToolModel, ToolType::CollageTemplate},
      {ToolKind::CanvasToolModel, ToolType::Canvas},
      {ToolKind::PhotoToolModel, std::nullopt},  // the tool type is AddPhoto
  };
  for (const auto& c : cases) {
    std::string name = ToString(c.kind);
    // "CollageGridToolModel" leaves "CollageGrid". A kind without the suffix would make erase
    // throw, since find gives npos.
    name.erase(name.find("ToolModel"));
    EXPECT_EQ(ParseToolType(name), c.tool) << name;
  }
  EXPECT_FALSE(ParseToolType("collageGrid").has_value());
}
