/*
 * Drives the landing tiles from a list of picked photos to the editor context they build, and
 * compares the result with expected values. The fixture's Start hands a tile a boxed value and
 * waits for the context, which is null when the tile refuses the content. A table covers the
 * tiles' appearance, limits and opening layers, while the later tests take one rule at a time:
 * numbering, canvas choice, pixel limits, refusals, recents, the base Init and the language of
 * titles. Some starts rewrite the photo files they are given, so tests that compare content read
 * the bytes before starting.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "editor/workspace/CollageQuickContext.h"
#include "editor/workspace/DefaultContext.h"
#include "editor/workspace/QuickContext.h"
#include "foundation/LumivaConst.h"
#include "network/records/Template.h"
#include "start/chooser/ImageChooserViewModel.h"
#include "start/landing/CanvasEffectQuickElement.h"
#include "start/landing/CollageQuickElement.h"
#include "start/landing/ColorExposureQuickElement.h"
#include "start/landing/DoubleExposureQuickElement.h"
#include "start/landing/LandingDefaultElement.h"
#include "start/landing/LutEffectQuickElement.h"
#include "start/landing/MagicQuickElement.h"
#include "start/landing/PolygonQuickElement.h"
#include "start/landing/SketchQuickElement.h"
#include "start/landing/StretchQuickElement.h"
#include "start/landing/StyleTransferQuickElement.h"
#include "strings/AppResources.h"
#include "tests/start/LandingTesting.h"
#include "tests/support/Pictures.h"

using namespace Lumiva::ViewModels::Landing;
using namespace LumivaPro::ViewModels::Landing;
using Lumiva::Testing::LandingTest;
using LumivaPro::Editor::ResourceItemType;
using LumivaPro::Editor::ToolKind;
using LumivaPro::EditorStartedContext::Contexts::StartType;
using Platform::Runtime::Value;

namespace {

using Tile = std::shared_ptr<LandingToolsViewModelBase>;
using Services = std::shared_ptr<Lumiva::Services::ICommonServices>;

// Returns a factory instead of a tile, so a table can be written down before any tile exists and
// each one is built with the fixture's services when its row runs. T must derive from
// LandingToolsViewModelBase for the result to convert to Tile.
template <class T>
std::function<Tile(Services)> Make() {
  return [](Services services) { return std::make_shared<T>(std::move(services)); };
}

// One layer a start opens with: its kind, tool, title, file ("photo 1", "photo 2" or the canvas
// image) and settings in order.
struct Layer {
  ResourceItemType kind;
  ToolKind tool;
  // Empty stands for a layer that has no title at all, which is not the same as an empty title.
  std::optional<std::string> title;
  std::string file;
  // Compared as one string with the output of SettingsText, so names, type words, values and their
  // order all have to match, as in "Opacity=int 100".
  std::string settings;
};

// Rows are filled by position, so a new field has to be added at the same place in each of them.
// The type_index has no default value, which means a row can't stop before it.
struct TileRow {
  std::string name;
  std::function<Tile(Services)> make;
  std::string title;
  std::string thumbnail;
  // Also decides how many photos the table test passes: two when this is 2, otherwise one. A tile
  // that needs three would require a change there as well.
  int minPhotos;
  int maxPhotos;
  std::string filter;
  // Empty for a tile that is no LandingQuickElement, since only those are asked for a group title.
  std::optional<std::string> groupTitle;
  std::type_index context;
  ToolKind selectedTool;
  StartType startType;
  std::vector<Layer> layers;
};

// Shared by the sketch and canvas effects rows; the other rows expect a filter that is present but
// empty.
const std::string kPeople = "origfte,person,people";
const std::string kSinglePhoto = "Opacity=int 100";
// Asks the same lookup that the app has for the file, so the table checks which size a tile passes
// on. Which image belongs to which size is checked by name in TheCanvasImageFollowsThePhotosArea.
std::string CanvasFor(std::uint32_t width, std::uint32_t height) {
  return Lumiva::LumivaConst::GetCanvasFileUri(width, height)->FilePath();
}

// The single layer that the simple quick tiles open with; they differ only in the tool.
Layer StillPhotoLayer(ToolKind tool) { return {ResourceItemType::StaticPhoto, tool, "Photos", "photo 1", kSinglePhoto}; }

// Adds to LandingTest the steps that the tests here share: starting a tile, reaching a layer by
// index and naming a layer's file without its path.
class LandingTilesTest : public LandingTest {
 protected:
  using Context = LandingToolsViewModelBase::Context;

  // Where a layer's file comes from, as the table names it.
  std::string FileName(const Resource& resource, const std::vector<File>& photos) const {
    if (!resource->ItemVFile) return "(none)";
    // Compares the file handles and not the paths, so a layer that holds a different file object
    // shows up as a path and fails the comparison. The number is the index plus one: photos[0] is
    // "photo 1". If one handle is in the list twice, the first position wins.
    for (std::size_t i = 0; i < photos.size(); ++i)
      if (resource->ItemVFile == photos[i]) return "photo " + std::to_string(i + 1);
    return resource->ItemVFile->FilePath();
  }

  // Waits for the start to finish. A refusal comes back as null, while a start that fails throws
  // from here, which AnUndecodablePhotoFailsTheStart relies on.
  Context Start(const Tile& tile, Value item) { return Await(tile->CreateContext(std::move(item))); }
  // The context must not be null and must have its items set; an index past the end throws. The
  // result refers into the context's list, so the context has to outlive it.
  static const Resource& LayerAt(const Context& context, std::size_t index) {
    return context->ResourceContext()->Items->at(index);
  }
};

}  // namespace

// Checks a tile in two stages: first what it shows and allows before anything is picked, then the
// context that comes out of a start with the smallest number of photos it accepts.
TEST_F(LandingTilesTest, EveryPhotoTileShowsItselfAndBuildsItsStartAsTabled) {
  using Quick = LumivaPro::EditorStartedContext::Contexts::QuickContext;
  using Default = LumivaPro::EditorStartedContext::Contexts::DefaultContext;
  using CollageContext = LumivaPro::EditorStartedContext::Contexts::CollageQuickContext;
  // Layers stand in the order of the context's items. Where a start has a canvas, it comes first
  // and the photo follows at index 1.
  const std::vector<TileRow> rows = {
      {"plain editor", Make<LandingDefaultElement>(), "Editor", "TIconEditor", 1, 100, "", std::nullopt, typeid(Default),
       ToolKind::PhotoToolModel, StartType::Default,
       {{ResourceItemType::Canvas, ToolKind::CanvasToolModel, "Canvas", CanvasFor(640, 480), "Stretch=text UniformToFill"},
        {ResourceItemType::Photo, ToolKind::PhotoToolModel, "Photos 1", "photo 1", "Stretch=text Uniform Opacity=int 100"}}},
      {"collage", Make<CollageQuickElement>(), "Collage", "NEditorCollageIconNew", 1, 1, "", "Collage",
       typeid(CollageContext), ToolKind::CollageTemplateToolModel, StartType::Quick,
       {{ResourceItemType::Canvas, ToolKind::CanvasToolModel, "Canvas", CanvasFor(640, 480), "Stretch=text UniformToFill Color=text #FFFFFFFF"},
        {ResourceItemType::StaticPhoto, ToolKind::CollageTemplateToolModel, "Collage", "photo 1", kSinglePhoto}}},
      {"sketch", Make<SketchQuickElement>(), "Sketch", "NEditorSketchIconNew", 1, 1, kPeople, "Photos", typeid(Quick),
       ToolKind::SketchToolModel, StartType::Quick, {StillPhotoLayer(ToolKind::SketchToolModel)}},
      {"stretch", Make<StretchQuickElement>(), "Pixel Stretch", "StretchIcon", 1, 1, "", "Photos", typeid(Quick),
       ToolKind::RunoutToolModel, StartType::Quick, {StillPhotoLayer(ToolKind::RunoutToolModel)}},
      {"colour exposure", Make<ColorExposureQuickElement>(), "Color Exposure", "ColorExposureIcon", 1, 1, "",
       "Color Exposure", typeid(Quick), ToolKind::ColorExposureToolModel, StartType::Quick,
       {{ResourceItemType::ColorExposureBackground, ToolKind::ColorExposureToolModel, "Color Exposure", "photo 1",
         "Stretch=text UniformToFill BW=bool true BlendingMode=text Normal Colorize=int 60 Opacity=int 100"},
        {ResourceItemType::ColorExposureOverlay, ToolKind::ColorExposureToolModel, "Color Exposure", "photo 1",
         "Stretch=text UniformToFill Coefficient=double 1.4 Position=text 1 0 BlendingMode=text Lighten "
         "Colorize=int 200 MirrorHorizontal=bool true Opacity=int 100"}}},
      {"double exposure", Make<DoubleExposureQuickElement>(), "Double Exposure", "DoubleExposureIcon", 2, 2, "",
       "Double Exposure", typeid(Quick), ToolKind::DoubleExposureToolModel, StartType::Quick,
       {{ResourceItemType::DoubleExposureBackground, ToolKind::DoubleExposureToolModel, "Double Exposure", "photo 1",
         "Stretch=text UniformToFill BW=bool true BlendingMode=text Normal Opacity=int 100"},
        {ResourceItemType::DoubleExposureOverlay, ToolKind::DoubleExposureToolModel, "Double Exposure", "photo 2",
         "Stretch=text UniformToFill Coefficient=double 1.1 BlendingMode=text Screen Opacity=int 100"}}},
      {"filters", Make<LutEffectQuickElement>(), "Filters", "LandingEffectIcon", 1, 1, "", "Photos", typeid(Quick),
       ToolKind::LutEffectToolModel, StartType::Quick, {StillPhotoLayer(ToolKind::LutEffectToolModel)}},
      {"magic", Make<MagicQuickElement>(), "Magic", "NMagicNew", 1, 1, "", "Photos", typeid(Quick), ToolKind::MagicToolModel,
       StartType::Quick, {StillPhotoLayer(ToolKind::MagicToolModel)}},
      {"style transfer", Make<StyleTransferQuickElement>(), "Style Transfer", "NStyleTransferIcon", 1, 1, "", "Photos",
       typeid(Quick), ToolKind::StyleTransferToolModel, StartType::Quick, {StillPhotoLayer(ToolKind::StyleTransferToolModel)}},
      {"canvas effects", Make<CanvasEffectQuickElement>(), "Canvas Effects", "NCanvasEffectIcon", 1, 1, kPeople,
       "Photos", typeid(Quick), ToolKind::CanvasEffectToolModel, StartType::Quick, {StillPhotoLayer(ToolKind::CanvasEffectToolModel)}},
      {"polygon", Make<PolygonQuickElement>(), "Polygon", "NEditorPolygonIconNew", 1, 1, "", "Polygon", typeid(Quick),
       ToolKind::PolygonToolModel, StartType::Quick,
       {StillPhotoLayer(ToolKind::PolygonToolModel),
        {ResourceItemType::Polygon, ToolKind::PolygonToolModel, "Polygon", "photo 1",
         "Opacity=int 100 FillOpacity=int 100 StrokeOpacity=int 100 Density=int 15 Thickness=int 1"}}},
  };
  for (const auto& row : rows) {
    // The rows share the same assertions, so a failure needs the row's name to tell which tile it
    // belongs to.
    SCOPED_TRACE(row.name);
    const Tile tile = row.make(services);
    const auto& info = tile->LandingItemInfo();
    // Stops the test here because the next lines dereference the info; the remaining rows are then
    // not run.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Title(), row.title);
    EXPECT_EQ(info->Thumbnail(), row.thumbnail);
    EXPECT_EQ(info->Width(), 200);
    EXPECT_EQ(info->Height(), 50);
    EXPECT_EQ(tile->SelectedPhotosMinCount(), row.minPhotos);
    EXPECT_EQ(tile->SelectedPhotosMaxCount(), row.maxPhotos);
    const auto& chooser = tile->ChooserItemExplorer();
    ASSERT_NE(chooser, nullptr);
    // The chooser's pages have to carry the same limits as the tile, with MinFixedCount as the
    // lower and FixedCount as the upper one. For the plain editor that is 1 and 100.
    for (const auto& entry : chooser->MenuCollection()->Items()) {
      EXPECT_EQ(entry->Page()->MinFixedCount(), row.minPhotos);
      EXPECT_EQ(entry->Page()->FixedCount(), row.maxPhotos);
      // A missing filter turns into "(none)", so it can't pass for the empty filter that most rows
      // expect.
      EXPECT_EQ(entry->Page()->Filter().value_or("(none)"), row.filter);
    }
    EXPECT_FALSE(chooser->IsControlVisible());
    // The plain editor fails this cast and is skipped. A quick tile whose row leaves the group
    // title empty would fail the comparison, because a string never equals an empty optional.
    if (auto quick = std::dynamic_pointer_cast<LandingQuickElement>(tile)) {
      EXPECT_EQ(quick->GroupTitle(), row.groupTitle);
    }

    std::vector<File> photos = {Photo(row.name + "-1.jpg", 640, 480)};
    // The second photo has another size on purpose: if a start took its frame from the wrong
    // photo, the check for 640 x 480 below would see 320 x 200.
    if (row.minPhotos == 2) photos.push_back(Photo(row.name + "-2.jpg", 320, 200));
    const auto context = Start(tile, ListOf(photos));
    ASSERT_NE(context, nullptr);
    // Dereferencing gives the type of the actual object, and the match is exact: a class derived
    // from the expected context would not pass.
    EXPECT_EQ(std::type_index(typeid(*context)), row.context);
    EXPECT_EQ(context->SelectedToolType(), row.selectedTool);
    EXPECT_EQ(context->StartType(), row.startType);
    const auto& frame = context->ResourceContext();
    EXPECT_EQ(frame->Width, 640);
    EXPECT_EQ(frame->Height, 480);
    ASSERT_TRUE(frame->Items.has_value());
    // Has to stop the test on a mismatch, since the loop below indexes the items by the row's
    // layer count.
    ASSERT_EQ(frame->Items->size(), row.layers.size());
    std::set<std::string> groups;
    for (std::size_t i = 0; i < row.layers.size(); ++i) {
      SCOPED_TRACE("layer " + std::to_string(i));
      const auto& resource = (*frame->Items)[i];
      const auto& expected = row.layers[i];
      EXPECT_EQ(resource->ResourceItemType, expected.kind);
      EXPECT_EQ(resource->Type, expected.tool);
      EXPECT_EQ(resource->LayerItemTitle, expected.title);
      EXPECT_EQ(FileName(resource, photos), expected.file);
      EXPECT_EQ(SettingsText(resource), expected.settings);
      // Checked for itself, because one layer with an empty group id would still count as one
      // distinct group in the set below.
      EXPECT_FALSE(resource->ResourceGroupId.IsEmpty());
      // Equal ids collapse in the set. Two layers sharing a group would leave one entry where the
      // row has two layers, and the size check after the loop would fail.
      groups.insert(resource->ResourceGroupId.ToString());
    }
    EXPECT_EQ(groups.size(), row.layers.size()) << "every layer its own group";
  }
}

// The first photo of a start is "Photos 1", and further ones take the next number from a count
// that the tile keeps. The first start uses up 2 and 3, so the second photo of the next start
// becomes "Photos 4".
TEST_F(LandingTilesTest, ThePlainEditorNumbersFurtherPhotosOnAcrossStartsOfTheSameTile) {
  auto tile = std::make_shared<LandingDefaultElement>(services);
  // Three different sizes, so that the canvas shows which photo it follows: the expected one is
  // that for 64 x 48, the size of the first.
  const std::vector<File> three = {Photo("a.jpg", 64, 48), Photo("b.jpg", 48, 64), Photo("c.png", 32, 32,
                                                                                       Platform::Imaging::ImageFormat::Png)};
  auto first = Start(tile, ListOf(three));
  ASSERT_NE(first, nullptr);
  std::vector<std::string> layers;
  // Puts title, file and settings of a layer into one line, so a mismatch prints the whole list of
  // layers at once.
  for (const auto& resource : *first->ResourceContext()->Items)
    layers.push_back(resource->LayerItemTitle.value_or("") + " | " + FileName(resource, three) + " | " +
                     SettingsText(resource));
  EXPECT_EQ(layers, (std::vector<std::string>{
                        "Canvas | " + CanvasFor(64, 48) + " | Stretch=text UniformToFill",
                        "Photos 1 | photo 1 | Stretch=text Uniform Opacity=int 100",
                        "Photos 2 | photo 2 | Stretch=text Uniform 80",
                        "Photos 3 | photo 3 | Stretch=text Uniform 80",
                    }));
  // Index 3 is the third photo, because the canvas takes index 0.
  EXPECT_EQ(LayerAt(first, 3)->Type, ToolKind::PhotoToolModel);
  EXPECT_EQ(LayerAt(first, 3)->ResourceItemType, ResourceItemType::Photo);

  auto second = Start(tile, ListOf({Photo("d.jpg", 64, 48), Photo("e.jpg", 64, 48)}));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(LayerAt(second, 1)->LayerItemTitle, "Photos 1");
  EXPECT_EQ(LayerAt(second, 2)->LayerItemTitle, "Photos 4");
  // A new start screen makes new tiles, and they count from the start.
  auto fresh = Start(std::make_shared<LandingDefaultElement>(services), ListOf({Photo("f.jpg", 8, 8), Photo("g.jpg", 8, 8)}));
  EXPECT_EQ(LayerAt(fresh, 2)->LayerItemTitle, "Photos 2");
}

// The area decides, not the longer side: 600 x 400 is wider than 512 but its 240,000 pixels are
// fewer than 262,144, so it gets the 512 image. 700 x 400 has 280,000 and moves up to 1024.
// Exactly 512 x 512 moves up too, so the limit itself belongs to the larger image. 1200 x 1000
// lies above 1024 x 1024 and gets 2048.
TEST_F(LandingTilesTest, TheCanvasImageFollowsThePhotosArea) {
  struct Case {
    std::uint32_t width, height;
    std::string canvas;
  };
  for (const Case& c : {Case{1200, 1000, "canvas_2048x2048"}, Case{600, 400, "canvas_512x512"},
                        Case{700, 400, "canvas_1024x1024"}, Case{512, 512, "canvas_1024x1024"}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    auto context = Start(std::make_shared<LandingDefaultElement>(services), ListOf({Photo("p.jpg", c.width, c.height)}));
    ASSERT_NE(context, nullptr);
    // The start keeps the size of the photo; the canvas image's own size does not replace it.
    EXPECT_EQ(context->ResourceContext()->Width, static_cast<float>(c.width));
    EXPECT_EQ(context->ResourceContext()->Height, static_cast<float>(c.height));
    // Looks only for the image's name within the path, so the folder it lies in doesn't matter
    // here.
    EXPECT_NE(LayerAt(context, 0)->ItemVFile->FilePath().find(c.canvas), std::string::npos)
        << LayerAt(context, 0)->ItemVFile->FilePath();
  }
}

TEST_F(LandingTilesTest, OnlyTheFirstPhotoOfAQuickTilePassesThe4KLimitWhileThePlainEditorReducesEvery) {
  // 4000 x 2100 is 8,400,000 pixels, just over the 8,294,400 of 4K.
  const auto big = [&](const std::string& name) { return Photo(name, 4000, 2100); };
  auto doubleExposure = std::make_shared<DoubleExposureQuickElement>(services);
  const std::vector<File> pair = {big("under.jpg"), big("over.jpg")};
  // Read before the start, since a reduced photo is written back to the same file and the picked
  // content could not be compared afterwards.
  const auto overBefore = BytesOf(pair[1]);
  auto context = Start(doubleExposure, ListOf(pair));
  ASSERT_NE(context, nullptr);
  // Measures the file as the start left it, so this is the reduced size and no longer 4000 x 2100.
  const auto under = SizeOf(pair[0]);
  EXPECT_LE(under.Width * under.Height, 8294400.0);
  // The lower bound catches a reduction that goes too far: the result may fall short of the limit
  // by little more than one percent.
  EXPECT_GT(under.Width * under.Height, 8200000.0);
  // The first cast drops any fraction, as the frame is expected in whole pixels, and the second
  // brings the value to the frame's own type.
  EXPECT_EQ(context->ResourceContext()->Width, static_cast<float>(static_cast<std::uint32_t>(under.Width)));
  EXPECT_EQ(BytesOf(pair[1]), overBefore) << "the overlay is used as picked";

  const std::vector<File> photos = {big("one.jpg"), big("two.jpg")};
  ASSERT_NE(Start(std::make_shared<LandingDefaultElement>(services), ListOf(photos)), nullptr);
  // Both files have to be within the limit here, unlike the pair above, where the second was left
  // alone.
  for (const auto& photo : photos) {
    const auto size = SizeOf(photo);
    EXPECT_LE(size.Width * size.Height, 8294400.0) << photo->FilePath();
  }
}

TEST_F(LandingTilesTest, ALargeCollagePhotoIsReducedToAboutAMegapixelAndTheStartTakesItsSize) {
  auto tile = std::make_shared<CollageQuickElement>(services);
  // Kept in a variable because the list itself is looked at after the start, to find the file now
  // at its first place.
  auto photos = ListOf({Photo("wide.jpg", 2000, 1000)});
  auto context = Start(tile, photos);
  ASSERT_NE(context, nullptr);
  // The reduced photo stands in photo 1's place (the image service rewrites the file it is given).
  const File reduced = (*photos)[0];
  const auto size = SizeOf(reduced);
  // The target is 1024 x 1024 = 1,048,576 pixels. Whole pixels at a ratio of 2 to 1 can't hit it
  // exactly: 1448 x 724, for example, gives 1,048,352. The tolerance leaves room for such
  // rounding.
  EXPECT_NEAR(size.Width * size.Height, 1048576.0, 3000.0);
  EXPECT_NEAR(size.Width / size.Height, 2.0, 0.01);
  EXPECT_EQ(context->ResourceContext()->Width, static_cast<float>(size.Width));
  EXPECT_EQ(context->ResourceContext()->Height, static_cast<float>(size.Height));
  // The canvas is looked up with the reduced size. Taking it from the picked 2000 x 1000 would use
  // an area nearly twice as large.
  EXPECT_EQ(LayerAt(context, 0)->ItemVFile->FilePath(),
            CanvasFor(static_cast<std::uint32_t>(size.Width), static_cast<std::uint32_t>(size.Height)));
  EXPECT_EQ(LayerAt(context, 1)->ItemVFile, reduced);
  const auto bytes = BytesOf(reduced);
  // Guards the two reads below against a file that is empty or too short.
  ASSERT_GE(bytes.size(), 2U);
  // JPEG data begins with the bytes FF D8.
  EXPECT_EQ(bytes[0], 0xFF) << "written as JPEG";
  EXPECT_EQ(bytes[1], 0xD8);

  // Below a megapixel the photo stays as picked.
  const File small = Photo("small.jpg", 1000, 1000);
  const auto smallBytes = BytesOf(small);
  // Uses the same tile again, so a start must not depend on the reduction done by the one before.
  auto kept = Start(tile, ListOf({small}));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(BytesOf(small), smallBytes);
  EXPECT_EQ(kept->ResourceContext()->Width, 1000);
}

// Separates two kinds of refusal. A photo list with the wrong count gives null and logs once;
// content that is no photo list gives null and logs nothing. Neither may change the photo or add
// to the recents.
TEST_F(LandingTilesTest, CountsOutsideATilesLimitsAndOtherContentGiveNoneAndNoRecents) {
  struct Case {
    std::string name;
    std::function<Tile(Services)> make;
    int photos;
  };
  // The counts lie just outside the limits in the table above: double exposure takes exactly two,
  // so one and three are tried, and the plain editor takes 1 to 100, so none and 101.
  const std::vector<Case> counts = {
      {"double exposure, one", Make<DoubleExposureQuickElement>(), 1},
      {"double exposure, three", Make<DoubleExposureQuickElement>(), 3},
      {"sketch, two", Make<SketchQuickElement>(), 2},
      {"colour exposure, two", Make<ColorExposureQuickElement>(), 2},
      {"collage, none", Make<CollageQuickElement>(), 0},
      {"plain editor, none", Make<LandingDefaultElement>(), 0},
      {"plain editor, 101", Make<LandingDefaultElement>(), 101},
  };
  const File photo = Photo("p.jpg", 64, 48);
  const auto before = BytesOf(photo);
  for (const auto& c : counts) {
    SCOPED_TRACE(c.name);
    const auto logged = Logged();
    // The list repeats one photo as often as the case asks, since only the count matters. With a
    // count of 0 it is a real but empty list.
    EXPECT_EQ(Start(c.make(services), ListOf(std::vector<File>(static_cast<std::size_t>(c.photos), photo))), nullptr);
    EXPECT_EQ(Logged(), logged + 1) << "logged once";
  }
  const auto logged = Logged();
  auto entry = std::make_shared<LumivaPro::Network::Template>();
  entry->Id = "tpl-1";
  // An empty value, a path as text, a single photo outside a list and a template. The third shows
  // that a lone photo is not treated as a list of one.
  for (const Value& content : {Value(), Value(std::string("photo.jpg")), Value(photo), Value(entry)}) {
    SCOPED_TRACE(content.TypeName());
    EXPECT_EQ(Start(std::make_shared<StretchQuickElement>(services), content), nullptr);
    EXPECT_EQ(Start(std::make_shared<LandingDefaultElement>(services), content), nullptr);
  }
  EXPECT_EQ(Logged(), logged) << "content that is no photo list touches nothing";
  EXPECT_TRUE(RecentPhotoBytes().empty());
  EXPECT_EQ(BytesOf(photo), before);
}

TEST_F(LandingTilesTest, ThePickedPhotosGoToTheRecentsOneAfterAnotherNewestFirst) {
  // Different widths give the three files different content, which is how they are told apart in
  // the recents below.
  const std::vector<File> photos = {Photo("a.jpg", 30, 20), Photo("b.jpg", 40, 20), Photo("c.jpg", 50, 20)};
  std::vector<std::vector<std::uint8_t>> bytes;
  for (const auto& photo : photos) bytes.push_back(BytesOf(photo));
  ASSERT_NE(Start(std::make_shared<LandingDefaultElement>(services), ListOf(photos)), nullptr);
  // The photos are added in the order picked, so the last one, c.jpg, ends up in front.
  EXPECT_EQ(RecentPhotoBytes(), (std::vector<std::vector<std::uint8_t>>{bytes[2], bytes[1], bytes[0]}));
}

// A broken picture throws instead of giving null, which callers can therefore read as a refusal of
// the content.
TEST_F(LandingTilesTest, AnUndecodablePhotoFailsTheStart) {
  for (const auto& make : {Make<LandingDefaultElement>(), Make<MagicQuickElement>(), Make<CollageQuickElement>()}) {
    EXPECT_ANY_THROW(Start(make(services), ListOf({Undecodable("broken.jpg")})));
  }
}

namespace {

// A quick tile built on the base Init, with a background and an overlay position.
class TwoKindTile : public LandingQuickElement {
 public:
  explicit TwoKindTile(Services services, std::vector<ResourceItemType> kinds) : LandingQuickElement(std::move(services)) {
    // Gives the base Init its list of kinds; the photo at a position is meant for the kind at the
    // same position.
    ResourcesType(std::move(kinds));
  }
  // Returned to the base class, which puts it on the layers: the overlay below is checked for this
  // tool.
  ToolKind ToolType() const override { return ToolKind::ColorExposureToolModel; }
  std::string GroupTitle() const override { return "Group"; }
};

}  // namespace

TEST_F(LandingTilesTest, TheBaseInitStopsAtAnOverlayAndRefusesPhotosBeyondItsKinds) {
  const std::vector<File> photos = {Photo("a.jpg", 40, 30), Photo("b.jpg", 40, 30), Photo("c.jpg", 40, 30)};
  auto overlaid = std::make_shared<TwoKindTile>(
      services, std::vector<ResourceItemType>{ResourceItemType::ColorExposureBackground, ResourceItemType::ColorExposureOverlay});
  // Calls Init directly with a size, so the outcome depends on the kinds alone. The second kind is
  // an overlay and ends the run, and the third photo, which has no kind, is never reached.
  auto context = Await(overlaid->Init(40, 30, ListOf(photos)));
  ASSERT_NE(context, nullptr);
  ASSERT_EQ(context->ResourceContext()->Items->size(), 2U) << "the photo after the overlay is ignored";
  const auto& background = LayerAt(context, 0);
  EXPECT_EQ(background->LayerItemTitle, "Group");
  EXPECT_EQ(SettingsText(background), "Opacity=int 100");
  const auto& overlay = LayerAt(context, 1);
  EXPECT_EQ(overlay->ResourceItemType, ResourceItemType::ColorExposureOverlay);
  EXPECT_EQ(overlay->ItemVFile, photos[1]);
  // The overlay gets neither a title nor settings from the base Init, while the background gets
  // the group title and an opacity.
  EXPECT_EQ(overlay->LayerItemTitle, std::nullopt);
  EXPECT_EQ(SettingsText(overlay), "(no settings)");
  EXPECT_EQ(overlay->Type, ToolKind::ColorExposureToolModel);

  auto single = std::make_shared<TwoKindTile>(services, std::vector<ResourceItemType>{ResourceItemType::StaticPhoto});
  const auto logged = Logged();
  // With a single kind and no overlay to stop at, the second photo has no kind to go with. The
  // whole start is refused and logged once.
  EXPECT_EQ(Await(single->Init(40, 30, ListOf({photos[0], photos[1]}))), nullptr);
  EXPECT_EQ(Logged(), logged + 1);
}

TEST_F(LandingTilesTest, ATilesTitleIsReadOnceAndItsLayerTitleAtEachUse) {
  auto magic = std::make_shared<MagicQuickElement>(services);
  auto exposure = std::make_shared<ColorExposureQuickElement>(services);
  // The culture is set for the whole process. The tiles above were made before the change; the
  // next one and the plain editor are made under it.
  LocalizeRes::Resources::AppResources::Culture("de-DE");
  auto german = std::make_shared<MagicQuickElement>(services);
  // Read from a tile made before the change, yet expected in German: the layer title follows the
  // culture at the moment of the call.
  const std::string layer = exposure->GroupTitle();
  const std::string germanTitle = german->LandingItemInfo()->Title();
  auto editor = std::make_shared<LandingDefaultElement>(services);
  // Put back before the checks, so the German texts had to be stored first and later tests don't
  // inherit the language.
  LocalizeRes::Resources::AppResources::Culture(std::nullopt);
  EXPECT_EQ(magic->LandingItemInfo()->Title(), "Magic");
  EXPECT_EQ(germanTitle, "Magie");
  EXPECT_EQ(layer, "Farbbelichtung");
  EXPECT_EQ(exposure->GroupTitle(), "Color Exposure");
  EXPECT_EQ(exposure->LandingItemInfo()->Title(), "Color Exposure");
  // This tile was made while German was set and still says "Editor".
  EXPECT_EQ(editor->LandingItemInfo()->Title(), "Editor") << "the plain editor's title is not looked up";
}
