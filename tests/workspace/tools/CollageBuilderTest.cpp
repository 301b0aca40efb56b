/*
 * Tests how collage layouts become cells, first through the builders alone and then through the
 * grid and template tools. A builder receives a group, a photo, the document and a tool kind, and
 * turns each polygon or SVG outline of the layout into one frame sprite. Cells reads the outcome
 * back from the sprites' resources, so the tests compare plain values. The tool tests add a canvas
 * and two photos, and follow what a new choice removes, keeps and resizes. A recurring rule is
 * that a bad layout must fail before the document is touched.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WorkspaceTestSupport.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/CollageDetail.h"
#include "editor/document/CanvasSpriteViewModel.h"
#include "editor/document/CollageFrameSpriteViewModel.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "editor/document/GroupResource.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/ResourceSettings.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/collage/CollageFactoryResource.h"
#include "editor/workspace/ToolModelBase.h"
#include "editor/workspace/collage/PathCollageResourceBuilder.h"
#include "platform/runtime/IDisposable.h"
#include "foundation/io/VFile.h"
#include "platform/globalization/ApplicationLanguages.h"
#include "platform/runtime/Exceptions.h"
#include "strings/LocalizedStrings.h"
#include "tests/support/Pictures.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using Platform::Globalization::ApplicationLanguages;

namespace {

// A copy of what one cell's resource holds. The position, centre, zoom and blur keep their
// defaults when hasOffsets is false, so they mean nothing then.
struct CollageCellSeen {
  std::string title;
  std::string position, center;
  float zoom = 0, blur = 0;
  bool hasOffsets = false;
  std::shared_ptr<ResourceContext> resource;
};

class CollageBuilderTest : public WorkspaceTest {
 protected:
  void SetUp() override {
    WorkspaceTest::SetUp();
    CollageFrameSpriteViewModel::RegisterKind();
    // The sides differ on purpose for the checks: an offset computed from the wrong side would
    // give another number.
    CanvasValues::SwapChainActualSize(CanvasSize(1000, 500));
    photo = WritePicture("Photos/cell.png", Lumiva::Testing::Gradient(64, 48));
  }
  void TearDown() override {
    // The culture test changes this static setting, which would otherwise carry over into later
    // tests.
    ApplicationLanguages::PrimaryLanguageOverride("");
    WorkspaceTest::TearDown();
  }

  // The fixed Width of 1.5 and border of 3 are looked up again in the cells' settings, so changing
  // them here breaks the test that checks them.
  static std::shared_ptr<CollageDetail> PathLayout(std::string name, std::vector<std::string> paths) {
    auto detail = std::make_shared<CollageDetail>();
    detail->LayoutName = std::move(name);
    detail->Paths = std::move(paths);
    detail->Width = 1.5F;
    detail->Height = 1;
    detail->ShapeBorderWidth = 3;
    return detail;
  }
  // Fills Shapes and leaves Paths alone. The strings are moved out of the parameter, which is this
  // function's own copy.
  static std::shared_ptr<CollageDetail> ShapeLayout(std::vector<std::string> pathStrs) {
    auto detail = std::make_shared<CollageDetail>();
    detail->LayoutName = "Shapes";
    detail->Shapes = std::vector<Shape>{};
    for (auto& text : pathStrs) detail->Shapes->push_back(Shape{std::nullopt, std::move(text), std::nullopt, std::nullopt});
    return detail;
  }
  // n vertical strips.
  static std::vector<std::string> Strips(int n) {
    std::vector<std::string> paths;
    for (int i = 0; i < n; ++i) {
      // to_string writes six decimals and five characters keep three of them. For n = 4 and i = 1
      // the edges are "0.250" and "0.500", giving "0.250,0 0.500,0 0.500,1 0.250,1". Neighbours
      // cut the same fraction in the same way, so their shared edge matches even for thirds.
      const std::string left = std::to_string(i / static_cast<double>(n)).substr(0, 5);
      const std::string right = std::to_string((i + 1) / static_cast<double>(n)).substr(0, 5);
      paths.push_back(left + ",0 " + right + ",0 " + right + ",1 " + left + ",1");
    }
    return paths;
  }

  std::shared_ptr<ICollageBuilder> Builder(CollageResource kind) {
    auto builder = CollageFactoryResource::GetBuilder(kind);
    auto group = std::make_shared<GroupResource>();
    // The group needs one item, even a blank one: a builder given an empty group throws.
    group->ResourceItems = {std::make_shared<ResourceContext>()};
    builder->GroupResource(group);
    builder->SourceVFile(photo);
    builder->SpritesModel(host->document);
    // This kind ends up as the Type of every cell's resource in the tests that check it.
    builder->ToolType(ToolKind::CollageTemplateToolModel);
    return builder;
  }

  std::vector<CollageCellSeen> Cells() const {
    std::vector<CollageCellSeen> cells;
    for (const auto& sprite : *host->document->Sprites()) {
      if (!std::dynamic_pointer_cast<CollageFrameSpriteViewModel>(sprite)) continue;
      const auto& resource = sprite->ResourceContext();
      // Relies on each frame sprite having initial settings, also for layouts that write no
      // offsets.
      const auto& settings = *resource->ResourceInitialSettings;
      CollageCellSeen cell;
      cell.resource = resource;
      cell.title = resource->LayerItemTitle.value_or("");
      // One of the four keys is enough to count as having offsets, and then all four are read. A
      // layout that should write none is thus caught even if it writes a single one.
      cell.hasOffsets = settings.ContainsKey("Zoom") || settings.ContainsKey("Position") ||
                        settings.ContainsKey("Center") || settings.ContainsKey("Blur");
      if (cell.hasOffsets) {
        cell.position = settings.GetStringValue("Position");
        cell.center = settings.GetStringValue("Center");
        cell.zoom = settings.GetFloatValue("Zoom");
        cell.blur = settings.GetFloatValue("Blur");
      }
      cells.push_back(cell);
    }
    return cells;
  }

  void RemoveCells() {
    // Works on a copy of the list, because Remove changes the collection that would otherwise be
    // walked.
    const std::vector<std::shared_ptr<SpriteViewModelBase>> sprites(host->document->Sprites()->begin(),
                                                                    host->document->Sprites()->end());
    for (const auto& sprite : sprites)
      if (std::dynamic_pointer_cast<CollageFrameSpriteViewModel>(sprite)) host->document->Remove(sprite);
  }

  // The text is looked up at each call, so it follows the language in force at that moment, as the
  // culture test needs.
  static std::string Title(int n) {
    return LocalizeRes::LocalizedStrings::GetLocalizedResourceByKey("gen_photos").value_or("") + " " + std::to_string(n);
  }

  std::shared_ptr<Lumiva::IO::VFile> photo;
};

TEST_F(CollageBuilderTest, HorizontalAndVerticalCellsShiftByTheirRandomAmountAlternatelyWhateverTheCulture) {
  for (const std::string culture : {"en-US", "de-DE"}) {
    for (const std::string layout : {"Horizontal", "Vertical"}) {
      SCOPED_TRACE(culture + " " + layout);
      ApplicationLanguages::PrimaryLanguageOverride(culture);
      // The document lives through all four passes; without this the second pass would find eight
      // cells.
      RemoveCells();
      // The values include both ends of the range for a bound of 40, namely 0 and 39.
      std::vector<int> draws{7, 0, 39, 12};
      std::size_t next = 0;
      // Installed anew in each pass so that drawing starts again at 7. It has to be in place
      // before the builder runs.
      PathCollageResourceBuilder::Random([&](int bound) {
        EXPECT_EQ(bound, 40);
        // The remainder keeps the index valid if more than four numbers are drawn. The checks
        // below expect one draw per cell, in cell order.
        return draws[next++ % draws.size()];
      });
      Await(Builder(CollageResource::PathCollage)->CreateGroupResource(PathLayout(layout, Strips(4))));
      const auto cells = Cells();
      ASSERT_EQ(cells.size(), 4U);
      for (std::size_t i = 0; i < cells.size(); ++i) {
        const int r = draws[i];
        // Even cells move forwards and odd ones backwards: the draws 7, 0, 39, 12 become 7, 0, 39,
        // -12. The last cell is therefore at "-12 0" in a horizontal layout and at "0 -12" in a
        // vertical one.
        const int signedR = i % 2 == 0 ? r : -r;
        EXPECT_EQ(cells[i].title, Title(static_cast<int>(i) + 1));
        // Zoom takes the draw without its sign, so the fourth cell has zoom 12 beside a shift of
        // -12.
        EXPECT_EQ(cells[i].zoom, static_cast<float>(r));
        const std::string shift = std::to_string(signedR);
        EXPECT_EQ(cells[i].position, layout == "Horizontal" ? shift + " 0" : "0 " + shift);
        EXPECT_EQ(cells[i].center, "0.5 0.5");
        // Blur alternates with the sign: 0, 50, 0, 50.
        EXPECT_EQ(cells[i].blur, i % 2 == 0 ? 0 : 50);
        EXPECT_EQ(cells[i].resource->Type, ToolKind::CollageTemplateToolModel);
        EXPECT_EQ(cells[i].resource->ItemVFile, photo);
        EXPECT_EQ(cells[i].resource->AdditionalInfo, layout);
        EXPECT_EQ(cells[i].resource->ResourceInitialSettings->GetFloatValue("Width"), 1.5F);
        EXPECT_EQ(cells[i].resource->ResourceInitialSettings->GetFloatValue("ShapeBorderWidth"), 3);
        ASSERT_TRUE(cells[i].resource->CollageFramePath);
        // A strip has four corners, so four points must have been read from its text, also under
        // de-DE, where the comma is the decimal sign.
        EXPECT_EQ(cells[i].resource->CollageFramePath->size(), 4U);
        EXPECT_FALSE(cells[i].resource->SvgPath);
      }
    }
  }
}

TEST_F(CollageBuilderTest, BrokenCellsCentreOnTheirBoxesAndTheTenthRepeatsTheNinth) {
  std::vector<std::string> paths = Strips(10);
  paths[0] = "0,0 0.5,0 0.5,0.5 0,0.5";  // centre (0.25, 0.25) on a 1000 × 500 board
  Await(Builder(CollageResource::PathCollage)->CreateGroupResource(PathLayout("Broken", paths)));
  const auto cells = Cells();
  ASSERT_EQ(cells.size(), 10U);
  // The list holds nine distinct steps; the tenth cell has the ninth's -65 again.
  const std::vector<float> zooms{40, 20, 0, -20, -30, -45, -75, -70, -65, -65};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(cells[i].zoom, zooms[i]) << i;
    EXPECT_EQ(cells[i].blur, 0) << i;
    EXPECT_EQ(cells[i].title, Title(static_cast<int>(i) + 1));
  }
  // The offset is the distance from the middle of the board: (0.25 - 0.5) × 1000 = -250 and (0.25
  // - 0.5) × 500 = -125.
  EXPECT_EQ(cells[0].position, "-250 -125");
  // The position is repeated as well, although the strips differ. By the same sum the ninth strip,
  // centred at 0.85, gives 350, while the tenth's own centre at 0.95 would give 450.
  EXPECT_EQ(cells[9].position, cells[8].position);
}

// Only the layout names tested above bring offsets and running numbers; for "Grid" all three cells
// carry the title with 1.
TEST_F(CollageBuilderTest, OtherLayoutNamesWriteNoOffsetsAndTitleEveryCellOne) {
  Await(Builder(CollageResource::PathCollage)->CreateGroupResource(PathLayout("Grid", Strips(3))));
  const auto cells = Cells();
  ASSERT_EQ(cells.size(), 3U);
  for (const auto& cell : cells) {
    EXPECT_FALSE(cell.hasOffsets);
    EXPECT_EQ(cell.title, Title(1));
  }
}

TEST_F(CollageBuilderTest, ShapeCellsSkipShortPiecesWithoutUsingANumber) {
  // The first string holds three pieces ended by "E". The middle one, "M 0 0 1", has three numbers
  // where its neighbours have six, and is dropped. With the second string that leaves three cells,
  // numbered 1, 2, 3 across both strings without a gap.
  const auto layout = ShapeLayout({"M 0 0 1 0 1 1 E M 0 0 1 E M 0 0 0 1 1 1 E", "M 0.5 0 L 1 1 C2 0 1 0 1 0 0.5"});
  Await(Builder(CollageResource::ShapeCollage)->CreateGroupResource(layout));
  const auto cells = Cells();
  ASSERT_EQ(cells.size(), 3U);
  EXPECT_EQ(cells[0].resource->SvgPath, "M 0 0 1 0 1 1");
  EXPECT_EQ(cells[1].resource->SvgPath, "M 0 0 0 1 1 1 E");  // the trailing "E" stays and ends the outline
  EXPECT_EQ(cells[2].resource->SvgPath, "M 0.5 0 L 1 1 C2 0 1 0 1 0 0.5");
  for (std::size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(cells[i].title, Title(static_cast<int>(i) + 1));
    EXPECT_FALSE(cells[i].hasOffsets);
    EXPECT_FALSE(cells[i].resource->CollageFramePath);
  }
}

TEST_F(CollageBuilderTest, ABadLayoutOrAnEmptyGroupFailsBeforeAnyCell) {
  struct Case {
    std::shared_ptr<CollageDetail> layout;
    CollageResource kind;
  };
  // Each layout begins with a valid cell and breaks in the second: a number too large for a
  // double, a letter, a nan, and a curve that ends too early. If cells were added while reading,
  // the first one would be left in the document.
  const std::vector<Case> cases{
      {PathLayout("Grid", {"0,0 1,0 1,1", "1e999,0.5 1,1 0,1"}), CollageResource::PathCollage},
      {PathLayout("Grid", {"0,0 1,0 1,1", "x,1 1,1 0,1"}), CollageResource::PathCollage},
      {ShapeLayout({"M 0 0 1 0 1 1 E M 0 0 1 nan 1 1"}), CollageResource::ShapeCollage},
      {ShapeLayout({"M 0 0 1 0 1 1 E M 0 0 L 1 1 C2 1"}), CollageResource::ShapeCollage},
  };
  for (const auto& c : cases) {
    // The base exception type is expected because the cases need not fail with the same kind of
    // error.
    EXPECT_THROW(Await(Builder(c.kind)->CreateGroupResource(c.layout)), Platform::Runtime::Exception);
    EXPECT_TRUE(Cells().empty());
  }
  auto empty = Builder(CollageResource::PathCollage);
  // The layout is valid here, so the exception comes from the missing item alone.
  empty->GroupResource()->ResourceItems.clear();
  EXPECT_THROW(Await(empty->CreateGroupResource(PathLayout("Grid", Strips(2)))),
               Platform::Runtime::ArgumentOutOfRangeException);
  EXPECT_TRUE(Cells().empty());
  // For a kind it does not know, the factory returns null and does not throw, so callers have to
  // check.
  EXPECT_FALSE(CollageFactoryResource::GetBuilder(static_cast<CollageResource>(7)));
}

// In contrast to a bad layout, a failure while sprites are being made is not rolled back: the
// cells already added stay.
TEST_F(CollageBuilderTest, ACellFailingAtTheThirdStopsTheBuilderAndTheFirstTwoStay) {
  int made = 0;
  // Replaces the normal factory with one that counts its calls. The fixture's SetUp registers the
  // usual one again for the next test.
  SpriteFactory::Register("CollageFrameSpriteViewModel", [&made](ToolType tool, SpriteFactory::Services services,
                                                                SpriteFactory::Drawing drawing) {
    if (++made == 3) throw Platform::Runtime::InvalidOperationException("the third cell fails");
    return std::make_shared<CollageFrameSpriteViewModel>(tool, std::move(services), std::move(drawing));
  });
  EXPECT_THROW(Await(Builder(CollageResource::PathCollage)->CreateGroupResource(PathLayout("Grid", Strips(5)))),
               Platform::Runtime::InvalidOperationException);
  EXPECT_EQ(Cells().size(), 2U);
  // Five cells were asked for; a count of 3 shows that the fourth and fifth were not attempted
  // after the failure.
  EXPECT_EQ(made, 3);
}

}  // namespace

namespace {

// Adds to the builder fixture the document that the tools expect: a canvas and two photo layers
// that must survive each change of collage.
class CollageToolTest : public CollageBuilderTest {
 protected:
  void SetUp() override {
    CollageBuilderTest::SetUp();
    ImageSpriteViewModel::RegisterKind();
    CanvasSpriteViewModel::RegisterKind();
    canvas = Add(Item(ResourceItemType::Canvas, ToolKind::CanvasToolModel, [](ResourceContext& item) {
      item.ItemVFile = std::make_shared<Lumiva::IO::VFile>(std::string(CanvasSpriteViewModel::PackagedCanvasFolder) +
                                                           "/canvas_512x512.png");
    }));
    // Read after the canvas is added and before any choice, so it is the size a template has to
    // return to.
    sourceSize = service->SwapChainCurrentSize();
    // Layers of other kinds between the canvas and the cells, which the clean-up steps over.
    text = AddPhoto(16, 16, 20, 20);
    kept = AddPhoto(32, 24, 40, 30);
  }

  // The callback runs last, so it can also replace the fields set here.
  static std::shared_ptr<ResourceContext> Item(ResourceItemType type, ToolKind tool,
                                               const std::function<void(ResourceContext&)>& fill) {
    auto item = std::make_shared<ResourceContext>();
    item->ResourceItemType = type;
    item->Type = tool;
    item->ResourceGroupId = Platform::Security::Guid::NewGuid();
    fill(*item);
    return item;
  }
  std::shared_ptr<SpriteViewModelBase> Add(std::shared_ptr<ResourceContext> item) {
    auto group = std::make_shared<GroupResource>();
    group->ResourceItems = {std::move(item)};
    Await(host->document->GenerateSprite(group));
    // The new sprite is taken from the end of the list, which holds only once generation has
    // finished, hence the wait above.
    return host->document->Sprites()->Items().back();
  }
  // The layout may be null, which one test uses as a bad choice. Type is left unset, since the
  // cells are expected to carry the kind of the tool that handled the choice.
  std::shared_ptr<GroupResource> Choice(std::shared_ptr<CollageDetail> layout, std::shared_ptr<Lumiva::IO::VFile> file) {
    auto item = std::make_shared<ResourceContext>();
    item->ResourceItemType = ResourceItemType::Collage;
    item->CollageDetail = std::move(layout);
    item->ItemVFile = std::move(file);
    auto group = std::make_shared<GroupResource>();
    group->ResourceItems = {item};
    return group;
  }
  // Waiting here also passes on the tool's exception, which the tests for failing choices depend
  // on.
  void Choose(ToolKind kind, std::shared_ptr<GroupResource> group) {
    Await(ToolModelBase::Resolve(kind)->OnResourceItemSelected(host->document, std::move(group)));
  }
  // Compares pointers, so a layer that was removed and rebuilt with equal content would not count
  // as kept.
  bool Holds(const std::shared_ptr<SpriteViewModelBase>& sprite) const {
    for (const auto& s : *host->document->Sprites())
      if (s == sprite) return true;
    return false;
  }

  std::shared_ptr<SpriteViewModelBase> canvas, text, kept;
  CanvasSize sourceSize;
};

TEST_F(CollageToolTest, ASecondGridReplacesTheCellsWithTheFirstPhotoAndResizesOnlyWithAnItemSize) {
  auto first = PathLayout("Grid", Strips(3));
  first->ItemSize = CanvasSize(400, 200);
  Choose(ToolKind::CollageGridToolModel, Choice(first, photo));
  auto cells = Cells();
  ASSERT_EQ(cells.size(), 3U);
  EXPECT_TRUE(cells[0].resource->CollageFramePath);
  EXPECT_EQ(cells[0].resource->Type, ToolKind::CollageGridToolModel);
  EXPECT_EQ(service->SwapChainCurrentSize(), CanvasSize(400, 200));

  const auto other = WritePicture("Photos/other.png", Lumiva::Testing::Gradient(20, 20));
  // This choice differs in three ways: outlines in place of polygons, another photo, and no item
  // size. The grid tool follows the first, ignores the second while cells exist, and leaves the
  // board at 400 by 200 for the third.
  Choose(ToolKind::CollageGridToolModel, Choice(ShapeLayout({"M 0 0 1 0 1 1 E M 0 0 0 1 1 1"}), other));
  cells = Cells();
  ASSERT_EQ(cells.size(), 2U);
  for (const auto& cell : cells) {
    EXPECT_EQ(cell.resource->ItemVFile, photo);  // the first choice's photo
    EXPECT_TRUE(cell.resource->SvgPath);
    EXPECT_FALSE(cell.resource->CollageFramePath);
  }
  EXPECT_EQ(service->SwapChainCurrentSize(), CanvasSize(400, 200));
  EXPECT_TRUE(Holds(canvas));
  EXPECT_TRUE(Holds(text));
  EXPECT_TRUE(Holds(kept));
  EXPECT_FALSE(indicator->IsShown());
  // A lower bound of one showing per choice; the exact number is left open.
  EXPECT_GE(indicator->TimesShown(), 2);
}

TEST_F(CollageToolTest, ACollageTemplateResetsTheBoardAndAlwaysBuildsPolygons) {
  auto grid = PathLayout("Grid", Strips(2));
  // The board is moved to 300 by 300 first, otherwise the reset to the source size could not be
  // seen.
  grid->ItemSize = CanvasSize(300, 300);
  Choose(ToolKind::CollageGridToolModel, Choice(grid, photo));
  ASSERT_EQ(service->SwapChainCurrentSize(), CanvasSize(300, 300));
  auto layout = PathLayout("Vertical", Strips(4));
  // The layout now has four polygons and one outline. Four cells mean that the template took the
  // polygons; the outline would have given one.
  layout->Shapes = std::vector<Shape>{Shape{std::nullopt, "M 0 0 1 0 1 1", std::nullopt, std::nullopt}};
  Choose(ToolKind::CollageTemplateToolModel, Choice(layout, photo));
  const auto cells = Cells();
  ASSERT_EQ(cells.size(), 4U);
  for (const auto& cell : cells) {
    EXPECT_TRUE(cell.resource->CollageFramePath);
    EXPECT_EQ(cell.resource->Type, ToolKind::CollageTemplateToolModel);
  }
  EXPECT_EQ(service->SwapChainCurrentSize(), sourceSize);
  EXPECT_TRUE(Holds(text));
  EXPECT_TRUE(Holds(kept));
}

TEST_F(CollageToolTest, ABadChoiceFailsBeforeAnythingIsRemoved) {
  Choose(ToolKind::CollageGridToolModel, Choice(PathLayout("Grid", Strips(2)), photo));
  // Counted with the two cells in place, so each failing choice below can be checked for having
  // removed nothing.
  const auto before = host->document->Sprites()->Count();
  const std::vector<std::shared_ptr<CollageDetail>> layouts{
      PathLayout("Grid", {"0,0 1,0 1,1", "1e999,0.5 1,1"}), PathLayout("Grid", {"x,1 1,1"}), nullptr};
  for (const auto& layout : layouts) {
    for (ToolKind tool : {ToolKind::CollageGridToolModel, ToolKind::CollageTemplateToolModel}) {
      EXPECT_THROW(Choose(tool, Choice(layout, photo)), Platform::Runtime::Exception);
      EXPECT_EQ(host->document->Sprites()->Count(), before);
      EXPECT_EQ(Cells().size(), 2U);
      EXPECT_FALSE(indicator->IsShown());
    }
  }
  EXPECT_THROW(Choose(ToolKind::CollageGridToolModel, std::make_shared<GroupResource>()),
               Platform::Runtime::ArgumentOutOfRangeException);
  // The remaining case is a valid choice without a canvas. It must fail as well, and before the
  // old cells are removed.
  host->document->Remove(canvas);
  EXPECT_THROW(Choose(ToolKind::CollageGridToolModel, Choice(PathLayout("Grid", Strips(1)), photo)),
               Platform::Runtime::InvalidOperationException);
  EXPECT_EQ(Cells().size(), 2U);
}

TEST_F(CollageToolTest, AChoiceAfterTheEditorsScopeEndedChangesNothing) {
  auto tool = ToolModelBase::Resolve(ToolKind::CollageGridToolModel);
  // The pick comes after disposal here, and it completes without an exception: the tool simply
  // leaves the document alone.
  std::dynamic_pointer_cast<Platform::Runtime::IDisposable>(tool)->Dispose();
  const auto before = host->document->Sprites()->Count();
  Await(tool->OnResourceItemSelected(host->document, Choice(PathLayout("Grid", Strips(2)), photo)));
  EXPECT_EQ(host->document->Sprites()->Count(), before);
}

}  // namespace
