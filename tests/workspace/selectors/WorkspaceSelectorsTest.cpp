// The canvas's, the layer list's and the settings panel's template selectors, as markup declares
// them, over the real sprite, group, layer-row, tool and setting classes.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/document/BrushSpriteViewModel.h"
#include "editor/document/CanvasEffectSpriteViewModel.h"
#include "editor/document/CanvasSpriteViewModel.h"
#include "editor/document/CollageFrameSpriteViewModel.h"
#include "editor/document/ExposureSpriteViewModel.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "editor/document/LayerItemModel.h"
#include "editor/document/LutEffectSpriteViewModel.h"
#include "editor/document/MagicSpriteViewModel.h"
#include "editor/document/PhotoAsCanvasSpriteViewModel.h"
#include "editor/document/PolygonSpriteViewModel.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/RunoutSpriteViewModel.h"
#include "editor/document/SettingsGroup.h"
#include "editor/document/SketchSpriteViewModel.h"
#include "editor/document/SpritesGroup.h"
#include "editor/document/StyleTransferSpriteViewModel.h"
#include "editor/document/TextSpriteViewModel.h"
#include "editor/document/WindowSpriteViewModel.h"
#include "editor/workspace/ToolModelBase.h"
#include "editor/workspace/selectors/BannerTemplateSelector.h"
#include "editor/workspace/selectors/LayerTemplateSelector.h"
#include "editor/workspace/selectors/SettingTemplateSelector.h"
#include "editor/workspace/selectors/SettingsGroupTemplateSelector.h"
#include "editor/workspace/selectors/SpriteSettingsTemplateSelector.h"
#include "editor/workspace/selectors/SpriteTemplateSelector.h"
#include "editor/workspace/settings/ColorPickerSetting.h"
#include "editor/workspace/settings/CoordinateSetting.h"
#include "editor/workspace/settings/EraseSetting.h"
#include "editor/workspace/settings/HiddenSetting.h"
#include "editor/workspace/settings/ImageSelectorSetting.h"
#include "editor/workspace/settings/SelectorSetting.h"
#include "editor/workspace/settings/SliderSetting.h"
#include "editor/workspace/settings/ToggleSetting.h"
#include "network/records/Stamp.h"
#include "platform/ui/lists/ItemsControl.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"
#include "tests/workspace/selectors/SelectorTesting.h"
#include "tests/support/SourceTree.h"

namespace SelectorTesting {

// A kind derived from a kind in the table.
class SpecialSketchSprite : public LumivaPro::Editor::SketchSpriteViewModel {
 public:
  using SketchSpriteViewModel::SketchSpriteViewModel;
};

// A tool model of a given kind.
class StandInTool : public LumivaPro::Editor::ToolModelBase {
 public:
  // The kind is fixed at construction, so one class can pose as the eraser, the draw tool or the
  // lasso, and a test that swaps the kind changes nothing else about the item.
  explicit StandInTool(LumivaPro::Editor::ToolKind kind) : kind_(kind) {}
  LumivaPro::Editor::ToolKind Kind() const override { return kind_; }

 private:
  LumivaPro::Editor::ToolKind kind_;
};
// Has a class of its own but reports the eraser's kind through the inherited Kind(). The settings
// page test expects it to get EraserSettingsTemplate, exactly like a plain StandInTool of that
// kind.
class SpecialEraserTool : public StandInTool {
 public:
  SpecialEraserTool() : StandInTool(LumivaPro::Editor::ToolKind::EraserToolModel) {}
};

// A setting kind that is none of the listed classes.
class GroupSetting : public LumivaPro::Editor::SettingBase {};
// Adds nothing to ToggleSetting, so it differs by class alone. Named "BW" it must still get
// ToggleSettingTemplate, which rules out a match on the exact class.
class SpecialToggleSetting : public LumivaPro::Editor::ToggleSetting {};

}  // namespace SelectorTesting

namespace {

using namespace LumivaPro::DataTemplateSelectors;
using namespace LumivaPro::Editor;
using namespace SelectorTesting;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using Platform::Runtime::Object;
using Platform::Runtime::Value;

// Pairs the selectors declared in the fixture markup with builders for the items they are asked
// about. The markup is loaded in SetUp, so Declared() works in a test body but not in this
// constructor. The builders hand out fresh objects on each call, so cases in one table do not
// affect each other through a shared sprite or setting.
class WorkspaceSelectorsTest : public SelectorTest {
 protected:
  WorkspaceSelectorsTest() : SelectorTest(Lumiva::Testing::SourcePath("tests/workspace/fixtures/selectors").string()) {}

  // Class and tool are chosen independently. Sprite<TextSpriteViewModel>() is still constructed
  // with AddPhoto, so a test that wants a particular tool has to pass it, as
  // Sprite(ToolType::Brushes) does.
  template <class Kind = ImageSpriteViewModel>
  std::shared_ptr<Kind> Sprite(ToolType tool = ToolType::AddPhoto) {
    // The last argument is null, so the sprite starts without a resource. SpriteOf attaches one
    // afterwards; the group strip test also uses the bare form as its case of a sprite without a
    // resource.
    return std::make_shared<Kind>(tool, common_, nullptr);
  }
  // A sprite whose resource is of `kind`, optionally with a stamp of `category`.
  std::shared_ptr<SpriteViewModelBase> SpriteOf(
      ToolType tool, ResourceItemType kind, std::optional<LumivaPro::Network::BrushCategory> category = std::nullopt) {
    // The context is filled in completely before the sprite receives it, so the sprite never holds
    // one whose kind or stamp is still to come.
    auto resource = std::make_shared<ResourceContext>();
    resource->ResourceItemType = kind;
    // Without a category no stamp is created at all, which is a different state from a stamp with
    // some default category. The group strip test depends on this: a brush sprite without a stamp
    // is expected to show EmptySettingsGroupTemplate.
    if (category) {
      resource->Stamp = std::make_shared<LumivaPro::Network::Stamp>();
      resource->Stamp->BrushCategory = *category;
    }
    // Always an ImageSpriteViewModel, whatever the tool and the resource kind. Results that differ
    // between two sprites from this helper therefore come from the tool, the kind or the stamp,
    // and not from the sprite's class.
    auto sprite = Sprite(tool);
    sprite->ResourceContext(resource);
    return sprite;
  }
  // Separates two kinds of "nothing": nullopt leaves the sprite with no group assigned, while ""
  // assigns a group whose key is empty. Both are expected to end without a page, but they reach
  // the selector as different states.
  std::shared_ptr<SpriteViewModelBase> SpriteInGroup(std::optional<std::string> groupKey) {
    auto sprite = Sprite();
    if (groupKey) {
      auto group = std::make_shared<SettingsGroup>();
      group->GroupKey = *groupKey;
      sprite->CurrentSettingsGroup(group);
    }
    return sprite;
  }
  // Takes and returns the base pointer, so one helper serves every setting kind. The selector then
  // receives a pointer typed as SettingBase and has to find the real class at run time. The object
  // is changed in place and handed back, not copied; nullopt leaves it unnamed.
  static std::shared_ptr<SettingBase> Setting(std::shared_ptr<SettingBase> setting, std::optional<std::string> name) {
    setting->SettingName(std::move(name));
    return setting;
  }

  // Shared by all the sprites a test makes through Sprite(). GoogleTest constructs a new fixture
  // object for each test, so no service state is carried from one test to the next.
  std::shared_ptr<Lumiva::Services::ICommonServices> common_ =
      std::make_shared<Lumiva::Services::CommonServices>(std::make_shared<Lumiva::Services::MessageService>());
};

// The overlay follows the sprite's class: every sprite here is made with the same tool, and the
// expected templates still differ. Exposure and photo-as-canvas sprites share the image template,
// and SpecialSketchSprite, which has no template of its own, gets the one of its base class.
TEST_F(WorkspaceSelectorsTest, EachSpriteKindGetsItsOverlayAndImageSpritesOfEveryKindTheImageOne) {
  auto selector = Declared<SpriteTemplateSelector>("SpriteTemplateSelector");
  // The last three cases must yield no template. The text case holds the name of a sprite class,
  // so a selector that compared names instead of looking at the object's class would wrongly
  // answer it with the image template.
  ExpectChosen(*selector,
               {
                   {"sketch", Value(Sprite<SketchSpriteViewModel>()), "SketchSpriteTemplate"},
                   {"magic", Value(Sprite<MagicSpriteViewModel>()), "MagicSpriteTemplate"},
                   {"canvas", Value(Sprite<CanvasSpriteViewModel>()), "CanvasTransformSpriteTemplate"},
                   {"text", Value(Sprite<TextSpriteViewModel>()), "TextTransformSpriteTemplate"},
                   {"image", Value(Sprite<ImageSpriteViewModel>()), "ImageTransformTemplate"},
                   {"polygon", Value(Sprite<PolygonSpriteViewModel>()), "PolygonSpriteTemplate"},
                   {"LUT effect", Value(Sprite<LutEffectSpriteViewModel>()), "LutEffectSpriteTemplate"},
                   {"run-out", Value(Sprite<RunoutSpriteViewModel>()), "RunoutSpriteTemplate"},
                   {"canvas effect", Value(Sprite<CanvasEffectSpriteViewModel>()), "CanvasEffectSpriteTemplate"},
                   {"style transfer", Value(Sprite<StyleTransferSpriteViewModel>()), "StyleTransferSpriteTemplate"},
                   {"brush", Value(Sprite<BrushSpriteViewModel>()), "BrushesSpriteTemplate"},
                   {"window", Value(Sprite<WindowSpriteViewModel>()), "WindowSpriteTemplate"},
                   {"collage frame", Value(Sprite<CollageFrameSpriteViewModel>()), "CollageSpriteTemplate"},
                   {"exposure", Value(Sprite<ExposureSpriteViewModel>()), "ImageTransformTemplate"},
                   {"photo as canvas", Value(Sprite<PhotoAsCanvasSpriteViewModel>()), "ImageTransformTemplate"},
                   {"derived from a kind", Value(Sprite<SpecialSketchSprite>()), "SketchSpriteTemplate"},
                   {"a group", Value(std::make_shared<SpritesGroup>()), ""},
                   {"a text", Value(std::string("ImageSpriteViewModel")), ""},
                   {"null", Value(), ""},
               });
  // The same kind of sprite got ImageTransformTemplate above. An empty answer here shows that this
  // selector replies to the item-and-container form, and that the results above did not come from
  // the fallback to the item alone.
  EXPECT_EQ(ChosenByItemAlone(*selector, Value(Sprite())), "");
  // A null template is turned into "" by NameOf, so this expects the selector under the "Bare" key
  // to end without a template, and without failing, for a sprite that the full one resolves.
  EXPECT_EQ(Chosen(*Declared<SpriteTemplateSelector>("BareSpriteTemplateSelector"), Value(Sprite())), "");
}

// Groups are split by title and sprites get the row for a layer inside a group. Only an absent or
// empty title makes a group a single layer: " " is not trimmed, so it counts as a title and gives
// GroupLayerTemplate.
TEST_F(WorkspaceSelectorsTest, TheLayerListTellsTitledGroupsFromSingleLayersAndSpritesInside) {
  auto selector = Declared<LayerTemplateSelector>("LayerTemplateSelector");
  // The optional is passed on as it is, so the cases can tell a group with an empty title from one
  // whose title is nullopt. Both are expected to give LayerTemplate.
  auto group = [](std::optional<std::string> title) {
    auto made = std::make_shared<SpritesGroup>();
    made->GroupTitle(std::move(title));
    return Value(made);
  };
  // The exposure sprite shows that a derived sprite class is still treated as a sprite here. A
  // LayerItemModel is neither a group nor a sprite, so it gets no template although it belongs to
  // the layer list's own model.
  ExpectChosen(*selector, {
                              {"titled group", group("Group 1"), "GroupLayerTemplate"},
                              {"blank title is a title", group(" "), "GroupLayerTemplate"},
                              {"empty title", group(""), "LayerTemplate"},
                              {"no title", group(std::nullopt), "LayerTemplate"},
                              {"sprite", Value(Sprite()), "SubLayerTemplate"},
                              {"sprite of a derived kind", Value(Sprite<ExposureSpriteViewModel>()), "SubLayerTemplate"},
                              {"a layer row", Value(std::make_shared<LayerItemModel>()), ""},
                              {"null", Value(), ""},
                          });
  // The reverse of the sprite selector: this one replies to the item alone and stays silent when a
  // container is passed. Chosen() still finds its templates because it asks for the item alone
  // after the first form gives nothing.
  EXPECT_EQ(ChosenWithContainer(*selector, group("Group 1")), "");
  EXPECT_EQ(Chosen(*Declared<LayerTemplateSelector>("BareLayerTemplateSelector"), group("Group 1")), "");
}

// Checks the selector inside a real ItemsControl instead of through Chosen(), so the list's own
// way of asking is covered. This matters for a selector that answers the item-alone form, since
// the list has to reach that form by itself.
TEST_F(WorkspaceSelectorsTest, AListShowsEachRowThroughTheLayerSelector) {
  auto list = std::make_shared<Platform::UI::ItemsControl>();
  // The selector is in place before the rows are added, so each row can be given its template from
  // the start.
  list->ItemTemplateSelector(Declared<LayerTemplateSelector>("LayerTemplateSelector"));
  auto titled = std::make_shared<SpritesGroup>();
  titled->GroupTitle("Group 1");
  list->Items().Add(Value(titled));
  // A group whose title was never set stands for a single layer, so the second row is expected to
  // show LayerTemplate, not the group row.
  list->Items().Add(Value(std::make_shared<SpritesGroup>()));
  list->Items().Add(Value(Sprite()));
  std::vector<std::string> shown;
  // The bound has to match the number of rows added above. A fourth row would go unchecked if only
  // the Add calls were extended.
  for (std::size_t i = 0; i < 3; ++i) {
    auto row = std::dynamic_pointer_cast<Platform::UI::ContentPresenter>(list->ContainerFromIndex(i));
    // An assertion that ends the test, because the next statement dereferences the row. A missing
    // container, or one of another type, would otherwise crash the whole test program.
    ASSERT_TRUE(row);
    auto block = std::dynamic_pointer_cast<Platform::UI::TextBlock>(row->ContentRoot());
    // A row without a text block still contributes an entry. The positions in the result therefore
    // stay those of the rows, and the comparison below shows which row failed.
    shown.push_back(block ? block->Text() : "");
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"GroupLayerTemplate", "LayerTemplate", "SubLayerTemplate"}));
}

// The row's banner type alone picks the picture. The three banner types each have a template,
// while None, Parent and Child are valid values of the same enumeration that must yield nothing.
TEST_F(WorkspaceSelectorsTest, ABannerRowShowsItsKindOfPicture) {
  auto selector = Declared<BannerTemplateSelector>("BannerTemplateSelector");
  // Everything but the banner type keeps its default, so two rows from this lambda differ in that
  // value alone.
  auto row = [](LayerModelType type) {
    auto made = std::make_shared<LayerItemModel>();
    made->BannerType(type);
    return Value(made);
  };
  ExpectChosen(*selector, {
                              {"bitmap", row(LayerModelType::BannerWB), "BannerWB"},
                              {"address", row(LayerModelType::BannerURI), "BannerURI"},
                              {"SVG", row(LayerModelType::BannerSVG), "BannerSVG"},
                              {"none", row(LayerModelType::None), ""},
                              {"parent", row(LayerModelType::Parent), ""},
                              {"child", row(LayerModelType::Child), ""},
                              {"a sprite", Value(Sprite()), ""},
                              {"null", Value(), ""},
                          });
  // Uses a row that does have a template in the table above, so the empty answer can only mean
  // that the item-alone form is not served.
  EXPECT_EQ(ChosenByItemAlone(*selector, row(LayerModelType::BannerWB)), "");
  EXPECT_EQ(Chosen(*Declared<BannerTemplateSelector>("BareBannerTemplateSelector"), row(LayerModelType::BannerWB)), "");
}

// Two inputs can decide the strip. For a sprite with the Brushes tool it is the stamp's category,
// for other sprites it is the resource kind. For example, AddPhoto with a Photo resource and a
// Dotted stamp gives the photo strip, not the dotted brushes one.
TEST_F(WorkspaceSelectorsTest, TheGroupStripGoesByBrushCategoryForBrushSpritesAndByResourceKindForOthers) {
  using LumivaPro::Network::BrushCategory;
  auto selector = Declared<SettingsGroupTemplateSelector>("SettingsGroupTemplateSelector");
  // Holds both the tool and the resource kind at Brushes so that the category is the one thing
  // that varies. Passing nullopt makes the resource without a stamp that a new brush layer has.
  auto brush = [&](std::optional<BrushCategory> category) {
    return Value(SpriteOf(ToolType::Brushes, ResourceItemType::Brushes, category));
  };
  // Keeps the tool at AddPhoto for every kind. That is why a Brushes resource made here is
  // expected to yield nothing: the brush templates depend on the sprite's tool, not on the kind of
  // its resource.
  auto other = [&](ResourceItemType kind) { return Value(SpriteOf(ToolType::AddPhoto, kind)); };
  // Having no resource and having no stamp are kept apart. A Brushes sprite whose resource lacks a
  // stamp shows EmptySettingsGroupTemplate, but a Brushes sprite without a resource shows nothing.
  // The value 26 must lie outside the enumeration; an enumerator added with that value would turn
  // the case into a test of a real kind.
  ExpectChosen(
      *selector,
      {
          {"new brush layer, no stamp", brush(std::nullopt), "EmptySettingsGroupTemplate"},
          {"drawing", brush(BrushCategory::Drawing), "DrawingBrushesSettingsGroupTemplate"},
          {"artistic", brush(BrushCategory::Artistic), "ArtisticBrushesSettingsGroupTemplate"},
          {"dotted", brush(BrushCategory::Dotted), "DottedBrushesSettingsGroupTemplate"},
          {"erase", brush(BrushCategory::BrushesErase), "EraseBrushesSettingsGroupTemplate"},
          {"canvas", other(ResourceItemType::Canvas), "CanvasSettingsGroupTemplate"},
          {"photo", other(ResourceItemType::Photo), "PhotoSettingsGroupTemplate"},
          {"LUT", other(ResourceItemType::Lut), "LutSettingsGroupTemplate"},
          {"text", other(ResourceItemType::Text), "TextSettingsGroupTemplate"},
          {"magic", other(ResourceItemType::Magic), "MagicSettingsGroupTemplate"},
          {"mask", other(ResourceItemType::Mask), "MaskSettingsGroupTemplate"},
          {"polygon", other(ResourceItemType::Polygon), "PolygonGroupTemplate"},
          {"sketch", other(ResourceItemType::Sketch), "SketchSettingsGroupTemplate"},
          {"sketch polygon", other(ResourceItemType::SketchPolygon), "PolygonSketchSettingsGroupTemplate"},
          {"sketch background", other(ResourceItemType::SketchBackground), "BackgroundSketchSettingsGroupTemplate"},
          {"sticker", other(ResourceItemType::Sticker), "StickerSettingsGroupTemplate"},
          {"stretch", other(ResourceItemType::Stretch), "StretchSettingsGroupTemplate"},
          {"pixel stretch", other(ResourceItemType::PixelStretch), "PixelStretchSettingsGroupTemplate"},
          {"double exposure background", other(ResourceItemType::DoubleExposureBackground),
           "DoubleExposureBackgroundSettingsGroupTemplate"},
          {"double exposure overlay", other(ResourceItemType::DoubleExposureOverlay),
           "DoubleExposureOverlaySettingsGroupTemplate"},
          {"colour exposure background", other(ResourceItemType::ColorExposureBackground),
           "ColorExposureBackgroundSettingsGroupTemplate"},
          {"colour exposure overlay", other(ResourceItemType::ColorExposureOverlay),
           "ColorExposureOverlaySettingsGroupTemplate"},
          {"static photo", other(ResourceItemType::StaticPhoto), "StaticPhotoSettingsGroupTemplate"},
          {"collage image", other(ResourceItemType::CollageImage), "TemplateGroupTemplate"},
          {"collage", other(ResourceItemType::Collage), "CollageGroupTemplate"},
          {"style transfer", other(ResourceItemType::StyleTransfer), "StyleTransferSettingsGroupTemplate"},
          {"brush resource of another sprite", other(ResourceItemType::Brushes), ""},
          {"shape erase", other(ResourceItemType::ShapeErase), ""},
          {"group sprites", other(ResourceItemType::GroupSprites), ""},
          {"multi-selection", other(ResourceItemType::MultiSelection), ""},
          {"canvas effect", other(ResourceItemType::CanvasEffect), ""},
          {"outside the enumeration", other(static_cast<ResourceItemType>(26)), ""},
          // The category decides for brush sprites only.
          {"a photo with a stamp", Value(SpriteOf(ToolType::AddPhoto, ResourceItemType::Photo, BrushCategory::Dotted)),
           "PhotoSettingsGroupTemplate"},
          {"a sprite without a resource", Value(Sprite(ToolType::Brushes)), ""},
          {"a stand-in kind", Value(SpriteOf(ToolType::Sketch, ResourceItemType::Sketch)),
           "SketchSettingsGroupTemplate"},
          {"a group", Value(std::make_shared<SpritesGroup>()), ""},
          {"null", Value(), ""},
      });
  // The brush without a stamp is a good probe because its real answer is a named template,
  // EmptySettingsGroupTemplate. An empty string here therefore means no template, not the template
  // for an empty group.
  EXPECT_EQ(ChosenByItemAlone(*selector, brush(std::nullopt)), "");
  EXPECT_EQ(Chosen(*Declared<SettingsGroupTemplateSelector>("BareSettingsGroupTemplateSelector"), brush(std::nullopt)),
            "");
}

// Covers the two ways to a settings page: a sprite goes by the key of its current group, a tool by
// its kind. Keys are compared letter by letter, with no trimming and no change of case.
TEST_F(WorkspaceSelectorsTest, EveryGroupKeyGetsItsSettingsPageMatchedExactly) {
  auto selector = Declared<SpriteSettingsTemplateSelector>("SpriteSettingsTemplateSelector");
  // The page names are spelled out because they cannot be derived from the keys. BRUSHES_BLEND
  // leads to DrawingBrushesBlendSettingsTemplate, the exposure pages carry their suffix at the
  // end, and STRETCH_POSITION leads to a name with "Position" twice. A new key needs its row here,
  // and its template in the fixture markup, to be covered.
  const std::vector<std::pair<std::string, std::string>> pages = {
      {"BACKGROUND_SKETCH_ADJUST", "BackgroundSketchAdjustSettingsTemplate"},
      {"BACKGROUND_SKETCH_BLEND", "BackgroundSketchBlendSettingsTemplate"},
      {"BACKGROUND_SKETCH_COLOR", "BackgroundSketchColorSettingsTemplate"},
      {"BACKGROUND_SKETCH_PATTERN", "BackgroundSketchPatternSettingsTemplate"},
      {"BACKGROUND_SKETCH_POSITION", "BackgroundSketchPositionSettingsTemplate"},
      {"BRUSHES_ARTISTIC_ADJUST", "ArtisticBrushesAdjustSettingsTemplate"},
      {"BRUSHES_BLEND", "DrawingBrushesBlendSettingsTemplate"},
      {"BRUSHES_COLOR", "BrushesColorSettingsTemplate"},
      {"BRUSHES_DOTTED_ADJUST", "DottedBrushesAdjustSettingsTemplate"},
      {"BRUSHES_DRAWING_ADJUST", "DrawingBrushesAdjustSettingsTemplate"},
      {"BRUSHES_ERASE_ADJUST", "EraseBrushesSettingsTemplate"},
      {"CANVAS_BACKGROUND", "CanvasBackgroundSettingsTemplate"},
      {"CANVAS_COLOR", "CanvasColorSettingsTemplate"},
      {"CANVAS_GRADIENT", "CanvasGradientSettingsTemplate"},
      {"COLLAGE_ADJUST", "CollageAdjustSettingsTemplate"},
      {"COLLAGE_POSITION", "CollagePositionSettingsTemplate"},
      {"COLLAGE_REPLACE_IMAGE", "CollageReplaceImageSettingsTemplate"},
      {"COLOR_EXPOSURE_BACKGROUND_ADJUST", "ColorExposureBackgroundSettingsTemplateAdjust"},
      {"COLOR_EXPOSURE_OVERLAY_ADJUST", "ColorExposureOverlaySettingsTemplateAdjust"},
      {"COLOR_EXPOSURE_OVERLAY_BLEND", "ColorExposureOverlaySettingsTemplateBlend"},
      {"DOUBLE_EXPOSURE_BACKGROUND_ADJUST", "DoubleExposureBackgroundSettingsTemplateAdjust"},
      {"DOUBLE_EXPOSURE_OVERLAY_ADJUST", "DoubleExposureOverlaySettingsTemplateAdjust"},
      {"DOUBLE_EXPOSURE_OVERLAY_BLEND", "DoubleExposureOverlaySettingsTemplateBlend"},
      {"DOUBLE_EXPOSURE_OVERLAY_POSITION", "DoubleExposureOverlaySettingsTemplatePosition"},
      {"IMAGE_CHOOSER_EXPOSURE", "ExposureSettingsTemplateImageChooser"},
      {"LUT_ADJUST", "LutAdjustSettingsTemplate"},
      {"LUT_BLEND", "LutBlendSettingsTemplate"},
      {"LUT_TEXTURE", "LutTextureSettingsTemplate"},
      {"MAGIC_ADJUST", "MagicAdjustSettingsTemplate"},
      {"MAGIC_BLEND", "MagicBlendSettingsTemplate"},
      {"MASK_ADJUST", "MaskAdjustSettingsTemplate"},
      {"MASK_BLEND", "MaskBlendSettingsTemplate"},
      {"MASK_POSITION", "MaskPositionSettingsTemplate"},
      {"PHOTO_ADJUST", "PhotoAdjustSettingsTemplate"},
      {"PHOTO_BLEND", "PhotoBlendSettingsTemplate"},
      {"PHOTO_POSITION", "PhotoPositionSettingsTemplate"},
      {"PHOTO_SHADOW", "PhotoShadowSettingsTemplate"},
      {"PIXEL_STRETCH_POSITION", "PixelStretchPositionSettingsTemplate"},
      {"POLYGON_ADJUST", "PolygonAdjustSettingsTemplate"},
      {"POLYGON_SKETCH_ADJUST", "PolygonSketchAdjustSettingsTemplate"},
      {"POLYGON_SKETCH_BLEND", "PolygonSketchBlendSettingsTemplate"},
      {"POLYGON_SKETCH_COLOR", "PolygonSketchColorSettingsTemplate"},
      {"POLYGON_STROKE", "PolygonStrokeSettingsTemplate"},
      {"SKETCH_ADJUST", "SketchAdjustSettingsTemplate"},
      {"SKETCH_BLEND", "SketchBlendSettingsTemplate"},
      {"SKETCH_COLOR", "SketchColorSettingsTemplate"},
      {"SKETCH_POSITION", "SketchPositionSettingsTemplate"},
      {"STATIC_PHOTO_ADJUST", "StaticPhotoAdjustSettingsTemplate"},
      {"STICKER_ADJUST", "StickerAdjustSettingsTemplate"},
      {"STICKER_BLEND", "StickerBlendSettingsTemplate"},
      {"STICKER_COLOR", "StickerColorSettingsTemplate"},
      {"STICKER_SHADOW", "StickerShadowSettingsTemplate"},
      {"STRETCH_POSITION", "StretchPositionPositionSettingsTemplate"},
      {"STYLE_ADJUST", "StyleTransferAdjustSettingsTemplate"},
      {"STYLE_BLEND", "StyleTransferBlendSettingsTemplate"},
      {"TEXT_BLEND", "TextBlendSettingsTemplate"},
      {"TEXT_COLOR", "TextColorSettingsTemplate"},
      {"TEXT_FONTS", "TextFontsSettingsTemplate"},
      {"TEXT_HIGHLIGHT", "TextHighlightSettingsTemplate"},
      {"TEXT_PACKAGES", "TextPackagesSettingsTemplate"},
      {"TEXT_STROKE", "TextStrokeSettingsTemplate"},
      {"TEXT_TEXTURE", "TextTextureSettingsTemplate"},
      {"WINDOWSPRITE_PHOTO_ADJUST", "WindowSpriteAdjustSettingsTemplate"},
      {"WINDOWSPRITE_PHOTO_POSITION", "WindowSpritePositionSettingsTemplate"},
      {"WINDOWSPRITE_REPLACE_IMAGE", "WindowSpriteReplaceImageSettingsTemplate"},
  };
  // Each key is checked twice. The first check runs through the declared selector and loads the
  // template, so it also covers the markup and the template property; the second asks for the name
  // alone. If only the first fails, the mapping is right and the fault lies in the lookup or the
  // markup.
  for (const auto& [key, page] : pages) {
    EXPECT_EQ(Chosen(*selector, Value(SpriteInGroup(key))), page) << key;
    EXPECT_EQ(SpriteSettingsTemplateSelector::TemplateNameOf(key), page) << key;
  }
  // The near misses vary a key that does have a page: "PHOTO_ADJUST" works, while the same key in
  // mixed or lower case, or with one blank at its end, finds nothing. The tools are told apart by
  // Kind(), since the eraser, draw and lasso cases use the same class.
  ExpectChosen(
      *selector,
      {
          {"a key in other letter case", Value(SpriteInGroup("Photo_Adjust")), ""},
          {"a key in lower case", Value(SpriteInGroup("photo_adjust")), ""},
          {"a key with a blank", Value(SpriteInGroup("PHOTO_ADJUST ")), ""},
          {"an unknown key", Value(SpriteInGroup("PHOTO_CROP")), ""},
          {"an empty key", Value(SpriteInGroup("")), ""},
          {"no current group", Value(SpriteInGroup(std::nullopt)), ""},
          {"a stand-in kind", Value([&] {
             // Built in a lambda called on the spot because SpriteInGroup always makes an image
             // sprite. The page is expected to depend on the group's key and not on the sprite's
             // class, so a text sprite gets its page in the same way.
             auto text = Sprite<TextSpriteViewModel>();
             text->CurrentSettingsGroup(std::make_shared<SettingsGroup>());
             // Written after the group was attached, through the pointer the getter returns. This
             // works because the sprite and the caller share one group object, and the selector
             // reads the key later, when ExpectChosen asks.
             text->CurrentSettingsGroup()->GroupKey = "TEXT_FONTS";
             return text;
           }()),
           "TextFontsSettingsTemplate"},
          {"the eraser tool", Value(std::make_shared<StandInTool>(ToolKind::EraserToolModel)), "EraserSettingsTemplate"},
          {"the draw tool", Value(std::make_shared<StandInTool>(ToolKind::DrawToolModel)), "DrawSettingsTemplate"},
          {"a tool derived from the eraser", Value(std::make_shared<SpecialEraserTool>()), "EraserSettingsTemplate"},
          {"another tool", Value(std::make_shared<StandInTool>(ToolKind::LassoToolModel)), ""},
          {"a group", Value(std::make_shared<SpritesGroup>()), ""},
          {"null", Value(), ""},
      });
  // An unknown key gives an empty name instead of an error, so a caller has to treat "" as "no
  // page".
  EXPECT_EQ(SpriteSettingsTemplateSelector::TemplateNameOf("photo_adjust"), "");
  EXPECT_EQ(ChosenByItemAlone(*selector, Value(SpriteInGroup("PHOTO_ADJUST"))), "");
  // Sprites and tools take different routes to their page, so the item-alone form is checked for
  // each. Both items have a page when a container is passed.
  EXPECT_EQ(ChosenByItemAlone(*selector, Value(std::make_shared<StandInTool>(ToolKind::EraserToolModel))), "");
  EXPECT_EQ(Chosen(*Declared<SpriteSettingsTemplateSelector>("BareSpriteSettingsTemplateSelector"),
                   Value(SpriteInGroup("PHOTO_ADJUST"))),
            "");
}

// The setting's class is looked at first, and the name then refines the choice for toggles,
// selectors and coordinates. A setting of none of the listed classes can still get a template
// through its list of children.
TEST_F(WorkspaceSelectorsTest, EachSettingGetsItsControlByClassAndName) {
  auto selector = Declared<SettingTemplateSelector>("SettingTemplateSelector");
  // Wraps the shared helper's result in a Value, so that each row below reads as class, name and
  // expected template. The name may be nullopt, as in the unnamed toggle.
  auto named = [](std::shared_ptr<SettingBase> setting, std::optional<std::string> name) {
    return Value(Setting(std::move(setting), std::move(name)));
  };
  // The count does not decide whether a list exists: 0 still assigns an empty list. This separates
  // a node with an empty list, which gets SubSettingsTemplate, from a setting without a list,
  // which gets nothing.
  auto withChildren = [](std::shared_ptr<SettingBase> setting, std::size_t count) {
    setting->Children(std::make_shared<Platform::Runtime::ObservableCollection<std::shared_ptr<SettingBase>>>());
    for (std::size_t i = 0; i < count; ++i) setting->Children()->Add(std::make_shared<SliderSetting>());
    return Value(setting);
  };
  // Names are matched exactly: a toggle named "BW" gets the plain template, while "bw", "IsColor"
  // and no name at all get the advanced one. Selectors likewise fall back to their advanced
  // template for a name such as "TextAlignment". Class comes before children, so a slider with one
  // child keeps RangeSettingTemplate and does not become a sub-settings node.
  ExpectChosen(
      *selector,
      {
          {"erase", named(std::make_shared<EraseSetting>(), "EraseSettingControl"), "EraseSettingTemplate"},
          {"image selector", named(std::make_shared<ImageSelectorSetting>(), "ExposureImageChooser"),
           "ImageChooserSetting"},
          {"slider", named(std::make_shared<SliderSetting>(), "Opacity"), "RangeSettingTemplate"},
          {"toggle BW", named(std::make_shared<ToggleSetting>(), "BW"), "ToggleSettingTemplate"},
          {"toggle AutoOrient", named(std::make_shared<ToggleSetting>(), "AutoOrient"), "ToggleSettingTemplate"},
          {"toggle bw in lower case", named(std::make_shared<ToggleSetting>(), "bw"), "AdvancedToggleSettingTemplate"},
          {"another toggle", named(std::make_shared<ToggleSetting>(), "IsColor"), "AdvancedToggleSettingTemplate"},
          {"an unnamed toggle", named(std::make_shared<ToggleSetting>(), std::nullopt),
           "AdvancedToggleSettingTemplate"},
          {"a derived toggle", named(std::make_shared<SpecialToggleSetting>(), "BW"), "ToggleSettingTemplate"},
          {"blending", named(std::make_shared<SelectorSetting>(), "BlendingMode"), "SelectorSettingTemplate"},
          {"magic blending", named(std::make_shared<SelectorSetting>(), "MagicBlendingMode"),
           "SelectorSettingTemplate"},
          {"LUT blending", named(std::make_shared<SelectorSetting>(), "LutBlendingMode"), "SelectorSettingTemplate"},
          {"sketch blending", named(std::make_shared<SelectorSetting>(), "SketchBlendingMode"),
           "SelectorSettingTemplate"},
          {"effect texture", named(std::make_shared<SelectorSetting>(), "EffectTexture"), "TextureSettingTemplate"},
          {"font", named(std::make_shared<SelectorSetting>(), "Font"), "FontSettingTemplate"},
          {"background", named(std::make_shared<SelectorSetting>(), "Background"), "PatternSettingTemplate"},
          {"another selector", named(std::make_shared<SelectorSetting>(), "TextAlignment"),
           "AdvancedSelectorSettingTemplate"},
          {"colour picker", named(std::make_shared<ColorPickerSetting>(), "Color"), "ColorPickerSettingTemplate"},
          {"hidden", named(std::make_shared<HiddenSetting>(), "Line"), "HiddenSettingTemplate"},
          {"vertical arrows", named(std::make_shared<CoordinateSetting>(), "VerticalArrow"),
           "UpDownCoordinateSettingTemplate"},
          {"horizontal arrows", named(std::make_shared<CoordinateSetting>(), "HorizontalArrow"),
           "LeftRightCoordinateSettingTemplate"},
          {"a node with children", withChildren(std::make_shared<GroupSetting>(), 2), "SubSettingsTemplate"},
          {"a node with an empty list", withChildren(std::make_shared<GroupSetting>(), 0), "SubSettingsTemplate"},
          {"a base setting without children", named(std::make_shared<SettingBase>(), "Opacity"), ""},
          {"a listed kind wins over its children", withChildren(std::make_shared<SliderSetting>(), 1),
           "RangeSettingTemplate"},
          {"a sprite", Value(Sprite()), ""},
          {"a text", Value(std::string("BW")), ""},
          {"null", Value(), ""},
      });
  // A slider gets RangeSettingTemplate whatever its children are, so it would show up here if the
  // item-alone form were answered.
  EXPECT_EQ(ChosenByItemAlone(*selector, named(std::make_shared<SliderSetting>(), "Opacity")), "");
  // Repeats the slider against the selector under the "Bare" key. The class still matches, so what
  // is tested is that a match without a template to show ends in nothing instead of a failure.
  EXPECT_EQ(Chosen(*Declared<SettingTemplateSelector>("BareSettingTemplateSelector"),
                   named(std::make_shared<SliderSetting>(), "Opacity")),
            "");
}

}  // namespace
