#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "WorkspaceTestSupport.h"
#include "editor/workspace/DefaultContext.h"
#include "editor/workspace/QuickContext.h"
#include "editor/workspace/StartContext.h"
#include "editor/workspace/tools/BrushToolModelBase.h"
#include "editor/workspace/tools/BrushesToolModel.h"
#include "editor/workspace/tools/CanvasEffectToolModel.h"
#include "editor/workspace/tools/CanvasToolModel.h"
#include "editor/workspace/tools/PersonCutOutToolModel.h"
#include "editor/workspace/tools/StyleTransferToolModel.h"
#include "editor/workspace/tools/LutEffectToolModel.h"
#include "editor/workspace/tools/SelectionToolModelBase.h"
#include "editor/workspace/tools/SketchToolModel.h"
#include "editor/workspace/tools/StaticPhotoToolModel.h"
#include "strings/AppResources.h"
#include "strings/LocalizedStrings.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using LumivaPro::EditorStartedContext::Contexts::StartContext;
using LumivaPro::EditorStartedContext::Contexts::StartResourceContext;
using LumivaPro::EditorStartedContext::Contexts::StartType;

namespace {

// A start of the given type whose resources are `items`.
std::shared_ptr<StartContext> StartOf(StartType type, std::vector<std::shared_ptr<ResourceContext>> items = {}) {
  // The context takes its resources in the constructor, so they are filled first; the type is set
  // afterwards, which lets one context class serve every start type.
  auto resources = std::make_shared<StartResourceContext>();
  resources->Items = std::move(items);
  auto start = std::make_shared<LumivaPro::EditorStartedContext::Contexts::DefaultContext>(resources);
  start->StartType(type);
  return start;
}

// A subclass of the photo tool: another class, though it inherits the photo tool's kind.
class PhotoToolSubclass : public StandInTool<ToolKind::PhotoToolModel> {};

class ContractTest : public WorkspaceTest {
 protected:
  void SetUp() override {
    WorkspaceTest::SetUp();
    UseWorkspaceTools();
  }
  template <class Tool>
  std::shared_ptr<Tool> ToolOf(ToolKind kind) {
    return std::dynamic_pointer_cast<Tool>(ToolModelBase::Resolve(kind));
  }
  std::string ExplorerName(const ToolModelBase& tool) {
    auto explorer = std::dynamic_pointer_cast<StandInExplorer>(tool.ItemExplorerViewModel());
    if (!explorer) return tool.ItemExplorerViewModel() ? "(other)" : "";
    return explorer->Name + (explorer->Argument ? "(" + *explorer->Argument + ")" : "");
  }
};

}  // namespace

// Walks a table of tools, checking identity, texts and base class first, then the values left by
// construction, then the explorer that set-up with a default start brings.
TEST_F(ContractTest, TheAttributesOfTheTools) {
  using enum ToolKind;
  using T = ToolType;
  enum class BaseClass { Tool, Brush, Selection };
  struct Row {
    ToolKind kind;
    ToolType type;
    std::string name, titleKey, thumbnail, layerTitleKey;
    bool dimension;
    BaseClass base;
    std::string explorer;
    std::function<void(const ToolModelBase&)> constructed;
  };
  const auto flagsOff = [](const ToolModelBase& tool) {
    EXPECT_FALSE(tool.IsAutoSelectionGroupSupport());
    EXPECT_FALSE(tool.IsToogle());
    EXPECT_FALSE(tool.IsSupportSpriteCreationOnNavigate());
  };
  // Builds the check for a brush's starting values. The inner lambda copies what it uses, because
  // the parameters are gone when a row calls it. The reference cast throws for a tool that is no
  // brush, which fails the test.
  const auto sliders = [&](float size, float hardness, float opacity) {
    return [=](const ToolModelBase& tool) {
      flagsOff(tool);
      const auto& brush = dynamic_cast<const BrushToolModelBase&>(tool);
      EXPECT_EQ(brush.Size(), size);
      EXPECT_EQ(brush.Hardness(), hardness);
      EXPECT_EQ(brush.Opacity(), opacity);
    };
  };
  // An empty explorer text means that set-up must leave the tool without one, as for the polygon
  // and lasso tools.
  const std::vector<Row> rows = {
      {CanvasToolModel, T::Canvas, "Canvas", "win_canvas", "TIconBackground", "win_canvas", true, BaseClass::Tool, "CanvasExplorerViewModel", flagsOff},
      {PhotoToolModel, T::AddPhoto, "Images", "gen_images", "TIconPhoto", "gen_photos", true, BaseClass::Tool, "PhotoExplorerViewModel", flagsOff},
      {TextToolModel, T::AddText, "Text", "category_text", "TIconText", "category_text", true, BaseClass::Tool, "TextExplorerViewModel", flagsOff},
      {StickerToolModel, T::Sticker, "Stickers", "gen_stickers", "TIconSticker", "gen_sticker", true, BaseClass::Tool, "StickerExplorerViewModel", flagsOff},
      {MaskToolModel, T::Mask, "Overlays", "win_overlay", "NEditorMaskIconNew", "gen_mask", true, BaseClass::Tool, "MaskExplorerViewModel", flagsOff},
      {MagicToolModel, T::Magic, "Magic", "effect_magic", "NMagicNew", "effect_magic", false, BaseClass::Tool, "MagicExplorerViewModel", flagsOff},
      {BrushesToolModel, T::Brushes, "Brushes", "win_brushes", "NEditorBrushesIcon", "win_brushes", false, BaseClass::Brush, "BrushesExplorerViewModel",
       [](const ToolModelBase& tool) {
         // The class needs its qualified name, because `using enum` makes the bare one an
         // enumerator here. Unlike the eraser and draw tools, this brush starts with its three
         // sliders at 0.
         const auto& brushes = dynamic_cast<const LumivaPro::Editor::BrushesToolModel&>(tool);
         EXPECT_TRUE(brushes.IsSupportSpriteCreationOnNavigate());
         EXPECT_EQ(brushes.LayerCounter(), 1);
         EXPECT_EQ(brushes.Size(), 0);
         EXPECT_EQ(brushes.Hardness(), 0);
         EXPECT_EQ(brushes.Opacity(), 0);
       }},
      {RunoutToolModel, T::Runout, "Pixel Stretch", "win_pixel_stretch", "NEditorRunoutIcon", "win_pixel_stretch", true, BaseClass::Tool, "RunOutExplorerViewModel", flagsOff},
      {PolygonToolModel, T::Polygon, "Polygon", "effect_polygon", "NEditorPolygonIcon", "effect_polygon", false, BaseClass::Tool, "",
       [](const ToolModelBase& tool) { EXPECT_TRUE(tool.IsAutoSelectionGroupSupport()); }},
      {LutEffectToolModel, T::Effect, "Filters", "win_filters", "EffectIcon", "win_filters", false, BaseClass::Tool, "LutEffectExplorerViewModel", flagsOff},
      {SketchToolModel, T::Sketch, "Sketch", "win_effect_sketch", "NEditorSketchIcon", "win_effect_sketch", true, BaseClass::Tool, "SketchExplorerViewModel", flagsOff},
      {DoubleExposureToolModel, T::DoubleExposure, "Double Exposure", "win_double_exposure", "DoubleSmallExposureIcon", "win_double_exposure", true, BaseClass::Tool, "ExposureExplorerViewModel(DoubleExposure)", flagsOff},
      {ColorExposureToolModel, T::ColorExposure, "Color Exposure", "win_color_exposure", "NEditorColorExposureIconNew", "win_color_exposure", true, BaseClass::Tool, "ExposureExplorerViewModel(ColorExposure)", flagsOff},
      {EraserToolModel, T::Eraser, "Erase", "gen_erase", "NEditorEraseIcon", "", true, BaseClass::Brush, "", sliders(50, 100, 100)},
      {DrawToolModel, T::Draw, "Draw", "gen_draw", "NEditorBrushIcon", "", true, BaseClass::Brush, "", sliders(50, 100, 100)},
      {LassoToolModel, T::Lasso, "Lasso", "win_tool_lasso", "LassoIcon", "", true, BaseClass::Selection, "", flagsOff},
      {ShapeEraseToolModel, T::SelectionShape, "Shape", "win_shape", "ShapeIcon", "", true, BaseClass::Selection, "ShapeEraseExplorerViewModel", flagsOff},
      {StaticPhotoToolModel, T::StaticPhoto, "", "", "", "", false, BaseClass::Tool, "", flagsOff},
      {CanvasEffectToolModel, T::CanvasEffect, "Canvas Effect", "windows_canvas_effects", "NCanvasEffectIcon", "windows_canvas_effects", false, BaseClass::Tool, "CanvasEffectExplorerViewModel", flagsOff},
      {StyleTransferToolModel, T::StyleTransfer, "StyleTransfer", "windows_style_transfer", "NStyleTransferIcon", "windows_style_transfer", false, BaseClass::Tool, "StyleTransferExplorerViewModel", flagsOff},
      {PersonCutOutToolModel, T::PersonCutOut, "Person", "win_person", "KTeleport", "", true, BaseClass::Tool, "",
       [](const ToolModelBase& tool) { EXPECT_TRUE(tool.IsToogle()); }},
      {CollageGridToolModel, T::CollageGrid, "CollageGrid", "collage_grid_text", "NCollage", "gen_collage", false, BaseClass::Tool, "CollageGridExplorerViewModel", flagsOff},
      {CollageTemplateToolModel, T::CollageTemplate, "CollageTemplate", "win_templates", "NTemplateCollage", "gen_collage", false, BaseClass::Tool, "CollageTemplateExplorerViewModel", flagsOff},
      {TemplateToolModel, T::Template, "Templates", "win_templates", "TemplateIcon", "", true, BaseClass::Tool, "TemplateExplorerViewModel", flagsOff},
  };
  const auto start = StartOf(StartType::Default);
  for (const auto& row : rows) {
    SCOPED_TRACE(ToString(row.kind));
    auto tool = ToolModelBase::Resolve(row.kind);
    ASSERT_NE(tool, nullptr);
    // Kind() alone would not settle the class, since a subclass reports the kind it inherits.
    EXPECT_TRUE(ToolModelBase::IsExactly(*tool, row.kind));
    EXPECT_EQ(tool->Kind(), row.kind);
    EXPECT_EQ(tool->ToolType(), row.type);
    EXPECT_EQ(tool->ToolName(), row.name);
    EXPECT_EQ(tool->ToolTitleKey(), row.titleKey);
    EXPECT_EQ(tool->Thumbnail(), row.thumbnail);
    EXPECT_EQ(tool->IsSpriteDimensionSupport(), row.dimension);
    const bool isBrush = std::dynamic_pointer_cast<BrushToolModelBase>(tool) != nullptr;
    const bool isSelection = std::dynamic_pointer_cast<SelectionToolModelBase>(tool) != nullptr;
    EXPECT_EQ(isBrush, row.base == BaseClass::Brush);
    EXPECT_EQ(isSelection, row.base == BaseClass::Selection);
    // Must run before SetupItemsExplorer, so that the values seen are those of construction and
    // the explorer found later is known to come from the set-up.
    row.constructed(*tool);
    EXPECT_EQ(tool->ItemExplorerViewModel(), nullptr);
    tool->SetupItemsExplorer(start);
    EXPECT_EQ(ExplorerName(*tool), row.explorer);
    EXPECT_EQ(tool->ToolTitle(), Lookup(row.titleKey));
  }
}

// ExplorerNamed keeps one instance per name, so the explorer fetched here is the one the tool
// receives in its set-up, and the flag can be seen going from false to true.
TEST_F(ContractTest, TheTemplateToolMakesItsExplorerListTemplates) {
  auto explorer = std::dynamic_pointer_cast<StandInTemplateExplorer>(ExplorerNamed("TemplateExplorerViewModel"));
  ASSERT_FALSE(explorer->IsTemplateExplorer());
  ToolModelBase::Resolve(ToolKind::TemplateToolModel)->SetupItemsExplorer(StartOf(StartType::Template));
  EXPECT_TRUE(explorer->IsTemplateExplorer());
}

// Keeps one tool across a change of culture with no set-up in between, so a title stored at
// construction or first read would fail.
TEST_F(ContractTest, ToolTitleFollowsTheCultureAtEveryRead) {
  auto draw = ToolModelBase::Resolve(ToolKind::DrawToolModel);
  LocalizeRes::Resources::AppResources::Culture("en-US");
  const std::string english = draw->ToolTitle();
  EXPECT_EQ(english, Lookup("gen_draw"));
  LocalizeRes::Resources::AppResources::Culture("de-DE");
  EXPECT_EQ(draw->ToolTitle(), Lookup("gen_draw"));
  // Shows that the two cultures differ for this key; otherwise a stale title could pass the check
  // above.
  EXPECT_NE(draw->ToolTitle(), english);
}

// The same two tools and explorers go through all four starts, so the flag has to turn on, off, on
// and off again. A tool that set it for a quick start but did not clear it would fail at the
// second start.
TEST_F(ContractTest, TheQuickFlagFollowsTheStartTypeAtEverySetUp) {
  auto lut = ToolOf<LutEffectToolModel>(ToolKind::LutEffectToolModel);
  auto sketch = ToolOf<SketchToolModel>(ToolKind::SketchToolModel);
  auto lutExplorer = std::dynamic_pointer_cast<StandInLutExplorer>(ExplorerNamed("LutEffectExplorerViewModel"));
  auto sketchExplorer = std::dynamic_pointer_cast<StandInSketchExplorer>(ExplorerNamed("SketchExplorerViewModel"));
  for (StartType type : {StartType::Quick, StartType::Default, StartType::Quick, StartType::Template}) {
    const bool quick = type == StartType::Quick;
    lut->SetupItemsExplorer(StartOf(type));
    sketch->SetupItemsExplorer(StartOf(type));
    EXPECT_EQ(lut->IsQuick(), quick);
    EXPECT_EQ(sketch->IsQuick(), quick);
    EXPECT_EQ(lutExplorer->IsQuick(), quick);
    EXPECT_EQ(sketchExplorer->IsQuick(), quick);
  }
}

// A collage grid or collage template item in the start hides the explorer's items and turns on
// group selection; a start with just a photo does neither.
TEST_F(ContractTest, ACollageStartHidesTheCanvasItemsAndMakesTheCanvasToolSelectGroups) {
  for (ToolKind collage : {ToolKind::CollageGridToolModel, ToolKind::CollageTemplateToolModel}) {
    SCOPED_TRACE(ToString(collage));
    // Each pass needs a canvas tool without the flag and an explorer with visible items, hence the
    // new scope and the emptied map. The registered entries look in the map when called, so they
    // need no new registration.
    ConfigureServices();
    explorers.clear();
    auto canvas = ToolOf<CanvasToolModel>(ToolKind::CanvasToolModel);
    auto photo = std::make_shared<ResourceContext>();
    auto cell = std::make_shared<ResourceContext>();
    cell->Type = collage;
    // The collage item comes second, so a tool that looked at the first resource alone would miss
    // it.
    canvas->SetupItemsExplorer(StartOf(StartType::Default, {photo, cell}));
    auto explorer = std::dynamic_pointer_cast<StandInCanvasExplorer>(canvas->ItemExplorerViewModel());
    ASSERT_NE(explorer, nullptr);
    EXPECT_FALSE(explorer->IsItemsVisible());
    EXPECT_TRUE(canvas->IsAutoSelectionGroupSupport());
  }
  ConfigureServices();
  explorers.clear();
  auto canvas = ToolOf<CanvasToolModel>(ToolKind::CanvasToolModel);
  auto photo = std::make_shared<ResourceContext>();
  photo->Type = ToolKind::PhotoToolModel;
  canvas->SetupItemsExplorer(StartOf(StartType::Default, {photo}));
  EXPECT_TRUE(std::dynamic_pointer_cast<StandInCanvasExplorer>(canvas->ItemExplorerViewModel())->IsItemsVisible());
  EXPECT_FALSE(canvas->IsAutoSelectionGroupSupport());
}

// The first set-up has to give an explorer, so that the second one shows the tool dropping it once
// the entry is replaced by null, not keeping the old one.
TEST_F(ContractTest, WithoutAnEntryATakingToolEndsWithNoExplorer) {
  auto photo = ToolModelBase::Resolve(ToolKind::PhotoToolModel);
  photo->SetupItemsExplorer(StartOf(StartType::Default));
  ASSERT_NE(photo->ItemExplorerViewModel(), nullptr);
  LumivaPro::Explorers::ExplorerRegistry::Register("PhotoExplorerViewModel", nullptr);
  photo->SetupItemsExplorer(StartOf(StartType::Default));
  EXPECT_EQ(photo->ItemExplorerViewModel(), nullptr);
}

// Set-up takes the kind named by the start, and Start then moves the tool box's selection to the
// tool of exactly that class, or to none. The static photo tool is selected before each Start, so
// that the change is seen to come from Start.
TEST_F(ContractTest, TheStaticPhotoToolSelectsExactlyTheRecordedClassOrNone) {
  auto toolBox = host->toolBox;
  auto staticPhoto = ToolOf<StaticPhotoToolModel>(ToolKind::StaticPhotoToolModel);
  auto photo = ToolModelBase::Resolve(ToolKind::PhotoToolModel);
  const auto startFor = [](std::optional<ToolKind> kind) {
    auto start = StartOf(StartType::Quick);
    start->SelectedToolType(kind);
    return start;
  };

  staticPhoto->SetupItemsExplorer(startFor(ToolKind::PhotoToolModel));
  EXPECT_EQ(staticPhoto->ItemExplorerViewModel(), nullptr);
  toolBox->SelectedTool(staticPhoto);
  Await(staticPhoto->Start(host));
  EXPECT_EQ(toolBox->SelectedTool(), photo);

  // The registered photo class is now a subclass stand-in that the tool box does not hold.
  ToolModelBase::Register<PhotoToolSubclass>(ToolKind::PhotoToolModel);
  // No set-up came in between, so the kind is still the photo tool's. The tool box holds a tool of
  // that kind, but not of the class now registered, so the selection ends empty.
  toolBox->SelectedTool(staticPhoto);
  Await(staticPhoto->Start(host));
  EXPECT_EQ(toolBox->SelectedTool(), nullptr);

  // A start without a selected kind replaces the earlier one, and nothing is selected.
  staticPhoto->SetupItemsExplorer(startFor(std::nullopt));
  toolBox->SelectedTool(staticPhoto);
  Await(staticPhoto->Start(host));
  EXPECT_EQ(toolBox->SelectedTool(), nullptr);
}

// Expects 24 tools, each at the index that ToolOrder gives its kind. The size check is fatal
// because the loop indexes both lists alike. The cast at index 7 shows that the brushes tool there
// is the real class.
TEST_F(ContractTest, TheToolBoxListsTheEighteenToolsWithTheStandInsInItsOrder) {
  auto tools = host->toolBox->AllTools();
  ASSERT_EQ(tools->size(), 24U);
  for (std::size_t i = 0; i < tools->size(); ++i)
    EXPECT_TRUE(ToolModelBase::IsExactly(*(*tools)[i], ToolBoxViewModel::ToolOrder()[i])) << i;
  EXPECT_NE(std::dynamic_pointer_cast<LumivaPro::Editor::BrushesToolModel>((*tools)[7]), nullptr);
}

// IsCompleted is read right after each call, with no await or dispatcher run, so the polygon
// tool's tasks must be finished when returned. A press, move, release and exit must then leave the
// document without sprites.
TEST_F(ContractTest, TheToolsWithoutWorkDoNothingAndCompleteAtOnce) {
  auto polygon = ToolModelBase::Resolve(ToolKind::PolygonToolModel);
  auto group = std::make_shared<GroupResource>();
  EXPECT_TRUE(polygon->OnResourceItemSelected(host->document, group).IsCompleted());
  EXPECT_TRUE(polygon->Start(host).IsCompleted());
  EXPECT_TRUE(polygon->Finish(host).IsCompleted());
  polygon->OnPointerPressed({1, 1}, host);
  polygon->OnPointerMoved({2, 2}, host, true);
  polygon->OnPointerReleased({2, 2}, host);
  polygon->OnPointerExited({2, 2}, host);
  EXPECT_EQ(host->document->Sprites()->Count(), 0U);
}
