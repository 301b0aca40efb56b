// The settings pages from the panel's own markup, shown through its page selector for real sprites
// and tools, each control moved in turn while every property a page may edit is watched.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SettingsPanelTesting.h"
#include "editor/document/BlendModeNames.h"
#include "editor/document/BrushSpriteViewModel.h"
#include "editor/document/CanvasSpriteViewModel.h"
#include "editor/document/IEffectTexture.h"
#include "editor/document/LutEffectSpriteViewModel.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/RunoutSpriteViewModel.h"
#include "editor/document/SettingItemHelper.h"
#include "editor/document/SketchSpriteViewModel.h"
#include "editor/document/TextSpriteViewModel.h"
#include "editor/workspace/tools/DrawToolModel.h"
#include "editor/workspace/tools/EraserToolModel.h"
#include "editor/workspace/categories/Detail.h"
#include "editor/workspace/views/BackgroundControl.h"
#include "editor/workspace/views/BackgroundItemsGridView.h"
#include "editor/workspace/views/BrushesSettingSuggested.h"
#include "editor/workspace/views/EffectTextureSettingControl.h"
#include "editor/workspace/views/EraseSettingControl.h"
#include "editor/workspace/views/ImageChooserSetting.h"
#include "editor/workspace/views/LocalFontsControl.h"
#include "editor/workspace/views/PatternControl.h"
#include "editor/workspace/views/SliderExtended.h"
#include "editor/workspace/views/UpDownButtonControl.h"
#include "platform/runtime/Type.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ToggleSwitch.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "platform/ui/lists/ListViewBase.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "shell/controls/ColorPicker.h"
#include "tests/support/Pictures.h"
#include "tests/support/Taps.h"

namespace {

using namespace LumivaPro::Editor;
using LumivaPro::Editor::Workspace::Testing::SettingsPanelTest;
using Platform::Runtime::Value;
using Platform::UI::UIElement;
using RIT = ResourceItemType;

// Every property some page edits or shows, on any kind: a move may change only its own.
const std::vector<std::string>& WatchedProperties() {
  // One list serves all kinds, since Take passes over the names a model lacks. A change to a
  // property not named here goes unseen, so what a new page edits has to be added.
  static const std::vector<std::string> names = {
      "Opacity", "Hue", "Contrast", "Brightness", "Saturation", "Shadow", "Highlights", "Temperature", "Tint",
      "Sharpen", "Blur", "Colorize", "Vignette", "Bw", "Zoom", "Rotate", "BlendMode", "ColorBrush", "ShadowBlur",
      "CoordinateX", "CoordinateY", "ResourceContextImage", "Thickness", "StrokeColorBrush", "Density",
      "StrokeOpacity", "FillOpacity", "StrokeColor", "Texture", "Fade", "StretchPosition", "StretchRotate",
      "StretchLength", "StretchDepth", "StretchRadius", "StretchStartAngle", "StretchEndAngle", "IsSplitStretch",
      "IsAdvanced", "UpLeftResourceName", "DownRightResourceName", "IsColor", "Horizontal", "Vertical", "Line",
      "Dissolve", "LineColorBrush", "BackgroundColorBrush", "PatternUrl", "AngleJitter", "BrushAngle", "BrushSize",
      "HueJitter", "Scatter", "SizeJitter", "Spacing", "Squish", "SpacingCalculation", "SelectedBrushVFile",
      "AutoOrient", "FontSize", "LineSpacing", "BackgroundOpacity", "Font", "TextAlignment", "Angle", "Depth",
      "FirstGradientStop", "SecondGradientStop", "Size", "Hardness"};
  return names;
}

using Snapshot = std::map<std::string, Value>;

// Reads the watched properties by name through the runtime type. Names the type does not have get
// no entry, so two snapshots of one object have the same keys, and Changed depends on that.
Snapshot Take(const Platform::Runtime::Object& model) {
  Snapshot values;
  const auto type = Platform::Runtime::Type::Of(model);
  for (const auto& name : WatchedProperties())
    if (const auto* property = type.GetProperty(name)) values[name] = property->GetValue(model);
  return values;
}

// What a sprite works out itself from a property it is given: the brush its stamp spacing, and
// drops its hue jitter for a colour; the text its highlight's opacity from the highlight colour;
// a collage frame the zoom that makes a new photo cover it.
const std::multimap<std::string, std::string>& Followers() {
  // A multimap, so one property can have several followers.
  static const std::multimap<std::string, std::string> followers = {{"Spacing", "SpacingCalculation"},
                                                                    {"ColorBrush", "HueJitter"},
                                                                    {"ResourceContextImage", "Zoom"},
                                                                    {"BackgroundColorBrush", "BackgroundOpacity"}};
  return followers;
}

// The properties a move changed, less those the sprite derived from another one it changed.
std::set<std::string> Changed(const Snapshot& before, const Snapshot& after) {
  // Both snapshots must come from the same object or type, because at() throws for a name that the
  // second one lacks.
  std::set<std::string> changed;
  for (const auto& [name, value] : before)
    if (!(after.at(name) == value)) changed.insert(name);
  // Collected first and erased afterwards, so the order of names does not matter. If Spacing and
  // SpacingCalculation both changed, the result is Spacing; if SpacingCalculation changed alone,
  // nothing explains it and it stays in the result.
  std::set<std::string> derived;
  for (const auto& name : changed) {
    auto [first, last] = Followers().equal_range(name);
    for (auto follower = first; follower != last; ++follower) derived.insert(follower->second);
  }
  for (const auto& name : derived) changed.erase(name);
  return changed;
}

// One row of the page table. The key has to match the page selector letter for letter, and edits
// is the exact set the page may change; an empty set means a page that must appear but change
// nothing. Inside the fixture the name Page means the method that returns the shown page, not this
// type.
struct Page {
  const char* key;
  RIT kind;
  std::set<std::string> edits;
};

// These shared sets are built before a test runs; Pages copies them on its first call.
const std::set<std::string> kCellAdjust = {"Bw", "Brightness", "Colorize", "Contrast", "Highlights", "Hue",
                                           "Saturation", "Shadow", "Sharpen", "Temperature", "Tint"};
// The eleven names of kCellAdjust plus Blur, Opacity and Vignette.
const std::set<std::string> kPhotoAdjust = {"Blur", "Brightness", "Bw", "Colorize", "Contrast", "Highlights", "Hue",
                                            "Opacity", "Saturation", "Shadow", "Sharpen", "Temperature", "Tint",
                                            "Vignette"};
// Ten names that the brush rows start from: the drawing page drops two of them, the artistic and
// dotted pages add the properties that the brush sample also writes.
const std::set<std::string> kPreviewBrush = {"AngleJitter", "BrushAngle", "BrushSize", "HueJitter", "Opacity",
                                             "Scatter", "SizeJitter", "Spacing", "Squish", "AutoOrient"};

// Takes its set by value, so the shared constants stay as they are. A name already in the set has
// no effect.
std::set<std::string> With(std::set<std::string> set, std::initializer_list<const char*> more) {
  for (const char* name : more) set.insert(name);
  return set;
}
// A name that is not in the set is passed over.
std::set<std::string> Without(std::set<std::string> set, std::initializer_list<const char*> less) {
  for (const char* name : less) set.erase(name);
  return set;
}

// Each group key, a kind that offers it, and what its page edits.
const std::vector<Page>& Pages() {
  // The rows are exact in both directions: a page that edits more, or less, than its row fails.
  // LUT_ADJUST, for example, is the 14 photo names less three, so 11. Rows of one kind are run on
  // the same sprite, one after the other.
  static const std::vector<Page> pages = {
      {"WINDOWSPRITE_REPLACE_IMAGE", RIT::CollageImage, {"ResourceContextImage"}},
      {"WINDOWSPRITE_PHOTO_POSITION", RIT::CollageImage, {"Zoom"}},
      {"WINDOWSPRITE_PHOTO_ADJUST", RIT::CollageImage, kCellAdjust},
      {"COLLAGE_POSITION", RIT::Collage, {"Zoom"}},
      {"COLLAGE_REPLACE_IMAGE", RIT::Collage, {"ResourceContextImage"}},
      {"COLLAGE_ADJUST", RIT::Collage, With(kCellAdjust, {"Blur"})},
      {"POLYGON_STROKE", RIT::Polygon, {"StrokeColor", "Thickness"}},
      {"POLYGON_ADJUST", RIT::Polygon, {"Density", "FillOpacity", "Opacity", "StrokeOpacity"}},
      {"LUT_TEXTURE", RIT::Lut, {"Texture"}},
      {"LUT_BLEND", RIT::Lut, {"BlendMode"}},
      {"LUT_ADJUST", RIT::Lut, Without(With(kPhotoAdjust, {}), {"Blur", "Bw", "Saturation"})},
      {"STYLE_ADJUST", RIT::StyleTransfer, {"Brightness", "Contrast", "Fade", "Saturation"}},
      {"STYLE_BLEND", RIT::StyleTransfer, {"BlendMode"}},
      {"MAGIC_ADJUST", RIT::Magic, {"Opacity"}},
      {"MAGIC_BLEND", RIT::Magic, {"BlendMode"}},
      {"PIXEL_STRETCH_POSITION", RIT::PixelStretch, {"StretchDepth", "StretchEndAngle", "StretchRadius", "StretchStartAngle"}},
      {"STRETCH_POSITION", RIT::Stretch, {"StretchLength", "StretchPosition", "StretchRotate"}},
      {"BACKGROUND_SKETCH_PATTERN", RIT::SketchBackground, {"PatternUrl"}},
      {"BACKGROUND_SKETCH_COLOR", RIT::SketchBackground, {"BackgroundColorBrush", "LineColorBrush", "IsColor"}},
      {"BACKGROUND_SKETCH_POSITION", RIT::SketchBackground, {"Horizontal", "Vertical"}},
      {"BACKGROUND_SKETCH_BLEND", RIT::SketchBackground, {"BlendMode"}},
      {"BACKGROUND_SKETCH_ADJUST", RIT::SketchBackground, {"Fade", "Line"}},
      {"POLYGON_SKETCH_COLOR", RIT::SketchPolygon, {"LineColorBrush"}},
      {"POLYGON_SKETCH_BLEND", RIT::SketchPolygon, {"BlendMode"}},
      {"POLYGON_SKETCH_ADJUST", RIT::SketchPolygon, {"Dissolve", "Fade", "Line"}},
      {"SKETCH_COLOR", RIT::Sketch, {"LineColorBrush"}},
      {"SKETCH_POSITION", RIT::Sketch, {"Horizontal", "Vertical"}},
      {"SKETCH_BLEND", RIT::Sketch, {"BlendMode"}},
      {"SKETCH_ADJUST", RIT::Sketch, {"Fade", "Line"}},
      {"DOUBLE_EXPOSURE_OVERLAY_POSITION", RIT::DoubleExposureOverlay, {"Rotate", "Zoom"}},
      {"DOUBLE_EXPOSURE_OVERLAY_BLEND", RIT::DoubleExposureOverlay, {"BlendMode"}},
      {"DOUBLE_EXPOSURE_OVERLAY_ADJUST", RIT::DoubleExposureOverlay, {"Bw", "Brightness", "Colorize", "Contrast", "Opacity"}},
      {"DOUBLE_EXPOSURE_BACKGROUND_ADJUST", RIT::DoubleExposureBackground, {"Bw", "Brightness", "Colorize", "Contrast"}},
      {"COLOR_EXPOSURE_OVERLAY_BLEND", RIT::ColorExposureOverlay, {"BlendMode"}},
      {"COLOR_EXPOSURE_OVERLAY_ADJUST", RIT::ColorExposureOverlay, {"Bw", "Brightness", "Colorize", "Contrast", "Opacity"}},
      {"COLOR_EXPOSURE_BACKGROUND_ADJUST", RIT::ColorExposureBackground, {"Bw", "Brightness", "Colorize", "Contrast"}},
      {"IMAGE_CHOOSER_EXPOSURE", RIT::DoubleExposureOverlay, {"ResourceContextImage"}},
      {"PHOTO_POSITION", RIT::Photo, {"Rotate", "Zoom"}},
      {"PHOTO_BLEND", RIT::Photo, {"BlendMode"}},
      {"PHOTO_ADJUST", RIT::Photo, kPhotoAdjust},
      {"PHOTO_SHADOW", RIT::Photo, {"CoordinateX", "CoordinateY", "ShadowBlur"}},
      {"STATIC_PHOTO_ADJUST", RIT::StaticPhoto, Without(kPhotoAdjust, {"Blur", "Opacity"})},
      {"MASK_POSITION", RIT::Mask, {"Rotate", "Zoom"}},
      {"MASK_BLEND", RIT::Mask, {"BlendMode"}},
      {"MASK_ADJUST", RIT::Mask, {"Blur", "Hue", "Opacity"}},
      {"STICKER_ADJUST", RIT::Sticker, {"Blur", "Hue", "Opacity"}},
      {"STICKER_BLEND", RIT::Sticker, {"BlendMode"}},
      {"STICKER_COLOR", RIT::Sticker, {"ColorBrush"}},
      {"STICKER_SHADOW", RIT::Sticker, {"CoordinateX", "CoordinateY", "ShadowBlur", "Rotate", "Zoom"}},
      {"BRUSHES_BLEND", RIT::Brushes, {"BlendMode"}},
      {"BRUSHES_COLOR", RIT::Brushes, {"ColorBrush"}},
      {"BRUSHES_DRAWING_ADJUST", RIT::Brushes, Without(kPreviewBrush, {"HueJitter", "AutoOrient"})},
      {"BRUSHES_ARTISTIC_ADJUST", RIT::Brushes, With(kPreviewBrush, {"SpacingCalculation", "SelectedBrushVFile"})},
      {"BRUSHES_DOTTED_ADJUST", RIT::Brushes,
       With(kPreviewBrush, {"SpacingCalculation", "SelectedBrushVFile", "ColorBrush"})},
      {"BRUSHES_ERASE_ADJUST", RIT::Brushes, {"BrushSize"}},
      {"TEXT_FONTS", RIT::Text, {"Font", "FontSize", "LineSpacing", "TextAlignment"}},
      {"TEXT_COLOR", RIT::Text, {"ColorBrush", "Hue", "Opacity"}},
      {"TEXT_BLEND", RIT::Text, {"BlendMode"}},
      {"TEXT_STROKE", RIT::Text, {"StrokeColorBrush", "Thickness", "CoordinateX", "CoordinateY", "ShadowBlur"}},
      {"TEXT_HIGHLIGHT", RIT::Text, {"BackgroundColorBrush", "BackgroundOpacity"}},
      {"TEXT_TEXTURE", RIT::Text, {"PatternUrl"}},
      {"TEXT_PACKAGES", RIT::Text, {}},
      {"CANVAS_COLOR", RIT::Canvas, {"ColorBrush"}},
      {"CANVAS_GRADIENT", RIT::Canvas, {"FirstGradientStop", "SecondGradientStop", "Angle", "Depth"}},
      {"CANVAS_BACKGROUND", RIT::Canvas, {"PatternUrl"}},
  };
  return pages;
}

// Adds the moving of controls to the panel fixture. ExpectEdits goes through the page's controls,
// Move works each one in steps, and every step compares a snapshot taken before with one taken
// after Settle.
class SettingsViewTest : public SettingsPanelTest {
 protected:
  // Moves `control` the ways a person can, one at a time, and gives what each way changed on
  // `model`. A slider is dragged off its value and then tapped (a drag's end writes the deferred
  // value, a tap both); a toggle flipped; a picker set to another entry; a colour picker given a
  // new first and second stop and its mode flipped; an up/down control pressed up; the brush
  // sample given each of its properties in turn, as when it works out its own spacing; a photo
  // picked in the chooser's explorer; a texture, pattern, background or font tapped; a picture
  // of the user's own picked for a pattern.
  void Move(const std::shared_ptr<UIElement>& control, const Platform::Runtime::Object& model,
            std::vector<std::set<std::string>>& changes) {
    // Each step adds one entry to changes, an empty set when nothing changed. Settle comes before
    // the second snapshot, so that a picture or texture still loading counts for this step and not
    // for the next.
    auto step = [&](const std::function<void()>& action) {
      const auto before = Take(model);
      action();
      Settle();
      changes.push_back(Changed(before, Take(model)));
    };
    // The branch is chosen by the control's type. A plain Slider passes the filter of Controls but
    // is no SliderExtended, so it would end in the failure at the bottom.
    if (auto slider = std::dynamic_pointer_cast<LumivaPro::Views::SliderExtended>(control)) {
      // Nine tenths of the way along: 90 on a range of 0 to 100. A slider that waits for the end
      // of a drag writes nothing yet, and this step stays empty.
      step([&] { slider->Value(slider->Minimum() + (slider->Maximum() - slider->Minimum()) * 0.9); });
      // The centre lies away from the nine-tenths point, so the tap gives a new value, and a
      // waiting slider writes it now.
      step([&] { EXPECT_TRUE(Lumiva::Testing::TapCentre(*slider)) << "a slider off the screen"; });
    } else if (auto toggle = std::dynamic_pointer_cast<Platform::UI::ToggleSwitch>(control)) {
      step([&] { toggle->IsOn(!toggle->IsOn()); });
    } else if (auto list = std::dynamic_pointer_cast<Platform::UI::ListViewBase>(control)) {
      // From index 1 it goes to 2, from any other, -1 included, to 1. The selection therefore
      // really changes, but the list needs three entries.
      step([&] { list->SelectedIndex(list->SelectedIndex() == 1 ? 2 : 1); });
    } else if (auto picker = std::dynamic_pointer_cast<Lumiva::ColorPicker::ColorPicker>(control)) {
      using Platform::UI::SolidColorBrush;
      // The three picker steps run on every page with a picker. Where a page ties just one of them
      // to the sprite, as SKETCH_COLOR does, the others give empty sets, which ExpectEdits
      // accepts.
      step([&] { picker->FirstGradientStop(std::make_shared<SolidColorBrush>(Platform::UI::Color{255, 200, 10, 10})); });
      step([&] { picker->SecondGradientStop(std::make_shared<SolidColorBrush>(Platform::UI::Color{255, 10, 200, 10})); });
      step([&] { picker->IsColor(!picker->IsColor()); });
    } else if (auto upDown = std::dynamic_pointer_cast<LumivaPro::Views::UpDownButtonControl>(control)) {
      // One press is enough to show which property the control writes.
      step([&] { EXPECT_TRUE(Lumiva::Testing::TapCentre(*upDown->UpButton())); });
    } else if (auto sample = std::dynamic_pointer_cast<LumivaPro::Views::BrushesSettingSuggested>(control)) {
      using Sample = LumivaPro::Views::BrushesSettingSuggested;
      // Getter and setter share a name, so the spelled-out pair type is what selects the right
      // overload of each. A value above 50 becomes 10 and any other 60, so it always changes: 50
      // goes to 60, 60 to 10.
      for (auto [get, set] : std::vector<std::pair<float (Sample::*)() const, void (Sample::*)(float)>>{
               {&Sample::AngleJitter, &Sample::AngleJitter}, {&Sample::BrushAngle, &Sample::BrushAngle},
               {&Sample::BrushSize, &Sample::BrushSize}, {&Sample::HueJitter, &Sample::HueJitter},
               {&Sample::Opacity, &Sample::Opacity}, {&Sample::Scatter, &Sample::Scatter},
               {&Sample::SizeJitter, &Sample::SizeJitter}, {&Sample::Spacing, &Sample::Spacing},
               {&Sample::Squish, &Sample::Squish}})
        step([&] { ((*sample).*set)(((*sample).*get)() > 50 ? 10 : 60); });
      // Adding a quarter gives a new value whatever the sample holds. Spacing is not touched in
      // this step, so the change is counted as SpacingCalculation's own.
      step([&] { sample->SpacingCalculation(sample->SpacingCalculation() + 0.25F); });
      // Files of one path are one file: each move gives a pen of its own.
      static int pens = 0;
      auto pen = WritePicture("Brushes/pen" + std::to_string(++pens) + ".png", Lumiva::Testing::Gradient(24, 24));
      step([&] { sample->SelectedPen(pen); });
      // The dotted page expects ColorBrush among its edits and the artistic one does not, so on
      // the artistic page this step has to leave the brush's colour alone.
      step([&] {
        sample->ColorBrush(std::make_shared<Platform::UI::SolidColorBrush>(Platform::UI::Color{255, 20, 90, 200}));
      });
      // The flag itself is not watched; the step shows whether flipping it upsets a property that
      // is.
      step([&] { sample->IsNeedHueJitterSlider(!sample->IsNeedHueJitterSlider()); });
    } else if (auto images = std::dynamic_pointer_cast<LumivaPro::Views::ImageChooserSetting>(control)) {
      // The ASSERT leaves Move alone, and ExpectEdits goes on with the next control.
      ASSERT_TRUE(images->ViewModel()) << "each chooser has its explorer";
      auto photo = std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>();
      photo->ResourceItemType = RIT::Photo;
      // Every chooser adds an explorer, so the count gives each page shown a new file name.
      photo->ItemVFile = WritePicture("Photos/picked" + std::to_string(photoExplorers.size()) + ".png",
                                      Lumiva::Testing::Gradient(40, 30));
      // Calls the handler directly, as the explorer does once a photo is picked.
      step([&] { images->ViewModel()->ItemSelectedHandler(Lumiva::Testing::PhotoGroupOf({photo})); });
    } else if (auto textures = std::dynamic_pointer_cast<LumivaPro::Views::EffectTextureSettingControl>(control)) {
      // The list has no items to tap until it has loaded and been laid out. Waiting outside a step
      // keeps whatever loading does from being counted as a move.
      Await(textures->Loading());
      dispatcher->RunUntilIdle();
      // The second item, so that the tap is a change even where the first is already selected.
      step([&] { TapItem(*textures->TexturesListView(), 1); });
    } else if (auto patterns = std::dynamic_pointer_cast<LumivaPro::Views::PatternControl>(control)) {
      Await(patterns->Loading());
      dispatcher->RunUntilIdle();
      step([&] { TapItem(*patterns->Patterns(), 1); });
      // Set before the tap, since the picker is asked for its file during it.
      chooser->answer = {WritePicture("Photos/own_pattern.png", Lumiva::Testing::Gradient(16, 16))};
      step([&] { EXPECT_TRUE(Lumiva::Testing::TapCentre(*patterns->EditorAddImageIcon())); });
    } else if (auto backgrounds = std::dynamic_pointer_cast<LumivaPro::Views::BackgroundControl>(control)) {
      Await(backgrounds->Loading());
      dispatcher->RunUntilIdle();
      // The backgrounds are nested: each row of the outer list holds a grid of its own. The first
      // row is enough, and the loop below keeps the first grid found inside it.
      auto row = backgrounds->ParentListview()->ContainerFromIndex(0);
      ASSERT_TRUE(row) << "the packaged backgrounds are listed";
      std::shared_ptr<LumivaPro::Views::BackgroundItemsGridView> items;
      for (const auto& element : Platform::UI::VisualTreeHelper::GetDescendants(*row))
        if (!items) items = std::dynamic_pointer_cast<LumivaPro::Views::BackgroundItemsGridView>(element);
      ASSERT_TRUE(items);
      step([&] { TapItem(*items, 1); });
    } else if (auto fontList = std::dynamic_pointer_cast<LumivaPro::Views::LocalFontsControl>(control)) {
      Await(fontList->Loading());
      dispatcher->RunUntilIdle();
      // The second of the two fonts that the fixture installs.
      step([&] { TapItem(*fontList->FontsListView(), 1); });
    } else {
      // Fails aloud, so a new kind of control cannot go unmoved without notice.
      ADD_FAILURE() << "a control the test cannot move";
    }
  }

  // Runs until what the sprite loads for a move (a picked photo, a pattern, a texture) is in.
  void Settle() {
    // First the open requests have to end, then the dispatcher runs whatever their results queued.
    // The other way round, a load that finished late would leave its changes waiting.
    dispatcher->RunUntil([&] { return indicator->OpenRequests() == 0; });
    dispatcher->RunUntilIdle();
  }

  // Taps the `index`th item that `list` shows.
  static void TapItem(Platform::UI::ListViewBase& list, int index) {
    auto item = list.ContainerFromIndex(index);
    // The ASSERT ends this helper but not the step that called it, so the step still records its
    // changes.
    ASSERT_TRUE(item) << "no item " << index;
    EXPECT_TRUE(Lumiva::Testing::TapCentre(*item)) << "an item off the screen";
  }

  // Moves every control of the shown page and checks that together they edit exactly `edits`,
  // each way of moving at most one of them.
  void ExpectEdits(const Platform::Runtime::Object& model, const std::set<std::string>& edits, const std::string& what) {
    SCOPED_TRACE(what);
    // Needed because Controls is also empty without a page: a row with no edits, such as
    // TEXT_PACKAGES, would otherwise pass with nothing shown.
    ASSERT_TRUE(Page()) << "no page";
    std::set<std::string> edited;
    std::vector<std::set<std::string>> changes;
    // The controls are collected once, and the vector keeps them alive even if a move makes the
    // panel rebuild its page.
    for (const auto& control : Controls()) Move(control, model, changes);
    for (const auto& changed : changes) {
      // Empty sets pass, and Changed has already taken out the derived properties, so two names
      // here mean one control that writes to two places.
      EXPECT_LE(changed.size(), 1u) << "one move changed " << testing::PrintToString(changed);
      edited.insert(changed.begin(), changed.end());
    }
    // Equality catches both a property that no control reaches and one that the row does not name.
    EXPECT_EQ(edited, edits);
  }
};

TEST_F(SettingsViewTest, EachGroupsPageEditsExactlyItsPropertiesOnASpriteOfItsKind) {
  std::map<RIT, std::shared_ptr<SpriteViewModelBase>> sprites;
  for (const auto& page : Pages()) {
    // A reference into the map, so a sprite made here is there for later rows of its kind. It
    // keeps the values that earlier pages gave it; that does no harm, as every step compares with
    // the state just before it.
    auto& sprite = sprites[page.kind];
    if (!sprite) sprite = SpriteOf(page.kind);
    ASSERT_TRUE(sprite) << page.key;
    ShowPage(sprite, page.key);
    ExpectEdits(*sprite, page.edits, page.key);
  }
}

TEST_F(SettingsViewTest, TheDrawingAndEraserToolsPagesEditHardnessOpacityAndSize) {
  // Tools are no sprites and have no group key, so they go in through ShowTool. Both have to edit
  // the same three properties.
  for (const auto& tool : std::vector<std::shared_ptr<BrushToolModelBase>>{std::make_shared<DrawToolModel>(),
                                                                         std::make_shared<EraserToolModel>()}) {
    ShowTool(tool);
    ExpectEdits(*tool, {"Hardness", "Opacity", "Size"}, std::string(Platform::Runtime::Type::Of(*tool).Name()));
  }
}

TEST_F(SettingsViewTest, TheEraserPageShowsItsTipBelowTheSliders) {
  auto eraser = std::make_shared<EraserToolModel>();
  // Three different values, so that two bindings swapped on the page would show.
  eraser->Size(40);
  eraser->Opacity(50);
  eraser->Hardness(100);
  ShowTool(eraser);
  auto page = Page();
  ASSERT_TRUE(page);
  // The tip takes no input and Controls does not list it, so it is looked for among all
  // descendants of the page.
  std::vector<std::shared_ptr<LumivaPro::Views::EraseSettingControl>> tips;
  for (const auto& element : Platform::UI::VisualTreeHelper::GetDescendants(*page))
    if (auto tip = std::dynamic_pointer_cast<LumivaPro::Views::EraseSettingControl>(element)) tips.push_back(tip);
  ASSERT_EQ(tips.size(), 1u);
  const auto& tip = tips.front();
  EXPECT_FLOAT_EQ(tip->SizeValue(), 40);
  EXPECT_FLOAT_EQ(tip->OpacityValue(), 50);
  EXPECT_FLOAT_EQ(tip->HardnessValue(), 100);
}

TEST_F(SettingsViewTest, OnlyThePolygonDensityWaitsForTheEndOfADrag) {
  auto polygon = SpriteOf(RIT::Polygon);
  ShowPage(polygon, "POLYGON_ADJUST");
  auto controls = Controls();
  ASSERT_FALSE(controls.empty());
  // Taken by its place as the first control on the page. The cast proves no more than its type;
  // that it really is the density slider is shown by the last expectation, which names the
  // property.
  auto density = std::dynamic_pointer_cast<LumivaPro::Views::SliderExtended>(controls.front());
  ASSERT_TRUE(density);
  const auto before = Take(*polygon);
  // Two values without an end of the drag. The second, two above the minimum, lies far from the
  // centre that the tap below hits.
  density->Value(density->Maximum());
  density->Value(density->Minimum() + 2);
  dispatcher->RunUntilIdle();
  EXPECT_TRUE(Changed(before, Take(*polygon)).empty()) << "the steps of a drag write nothing";
  ASSERT_TRUE(Lumiva::Testing::TapCentre(*density));
  // Compared with the snapshot from before the drag, so it covers the drag and the tap together:
  // one property changed and no other.
  EXPECT_EQ(Changed(before, Take(*polygon)), std::set<std::string>{"Density"});
}

// Whether `element` or one of its ancestors up to the page is collapsed.
bool Hidden(const std::shared_ptr<UIElement>& element) {
  // A page may collapse a panel around a control rather than the control itself, so the parents
  // are checked as well. The walk ends where there is no parent left, so something collapsed above
  // the page counts too.
  for (auto at = element; at; at = Platform::UI::VisualTreeHelper::GetParent(*at))
    if (at->Visibility() == Platform::UI::Visibility::Collapsed) return true;
  return false;
}

TEST_F(SettingsViewTest, TheRunOutsRotationShowsWhenAdvancedAndItsPositionWhenSplit) {
  auto runout = std::dynamic_pointer_cast<RunoutSpriteViewModel>(SpriteOf(RIT::Stretch));
  ASSERT_TRUE(runout);
  // SpriteOf switches both on for a run-out, so they are set back before the page is built.
  runout->IsAdvanced(false);
  runout->IsSplitStretch(false);
  ShowPage(runout, "STRETCH_POSITION");
  auto controls = Controls();
  // Controls does not look at visibility, so the collapsed ones are in the list and the count is
  // three whatever the flags say.
  ASSERT_EQ(controls.size(), 3u) << "length, position, rotation";
  EXPECT_FALSE(Hidden(controls[0]));
  EXPECT_TRUE(Hidden(controls[1]));
  EXPECT_TRUE(Hidden(controls[2]));
  // The same three controls are checked after each flag changes, so the page has to follow the
  // sprite while shown, without being built again.
  runout->IsSplitStretch(true);
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(Hidden(controls[1]));
  EXPECT_TRUE(Hidden(controls[2]));
  // Splitting uncovers the position at index 1; the rotation at index 2 waits for this flag.
  runout->IsAdvanced(true);
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(Hidden(controls[2]));
}

TEST_F(SettingsViewTest, AnUnknownKeyOrNoGroupShowsNothing) {
  auto photo = SpriteOf(RIT::Photo);
  ShowPage(photo, "PHOTO_ADJUST");
  // A key that works comes first, so the empty panel afterwards is due to the keys and not to the
  // photo.
  ASSERT_TRUE(Page());
  ShowPage(photo, "Photo_Adjust");
  EXPECT_FALSE(Page()) << "keys match in their letter case";
  // Formed like a real key, but no page goes by it.
  ShowPage(photo, "PHOTO_STROKE");
  EXPECT_FALSE(Page());
  // Two ways to have no page: a sprite without a group here, and no object at all further down.
  photo->CurrentSettingsGroup(nullptr);
  settings->CurrentSettings(photo);
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(Page());
  settings->CurrentSettings(nullptr);
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(Page());
}

TEST_F(SettingsViewTest, SettingTheSameObjectAgainBuildsThePageAfresh) {
  auto photo = SpriteOf(RIT::Photo);
  ShowPage(photo, "PHOTO_POSITION");
  // Holding the first page keeps its address from being used again, so the comparison below cannot
  // mistake a new page for the old one.
  auto first = Page();
  ASSERT_TRUE(first);
  settings->CurrentSettings(photo);
  dispatcher->RunUntilIdle();
  ASSERT_TRUE(Page());
  EXPECT_NE(Page(), first);
  // The group changed on the sprite is shown once the editor sets the sprite again.
  auto group = std::make_shared<SettingsGroup>();
  group->GroupKey = "PHOTO_BLEND";
  photo->CurrentSettingsGroup(group);
  settings->CurrentSettings(photo);
  dispatcher->RunUntilIdle();
  auto controls = Controls();
  ASSERT_EQ(controls.size(), 1u);
  // A single list is the blend page; the position page would have given the controls for Rotate
  // and Zoom.
  EXPECT_TRUE(std::dynamic_pointer_cast<Platform::UI::ListViewBase>(controls.front()));
}

TEST_F(SettingsViewTest, ABlendPickerListsTheBlendModesAndWritesTheChosenName) {
  auto photo = SpriteOf(RIT::Photo);
  ShowPage(photo, "PHOTO_BLEND");
  auto controls = Controls();
  ASSERT_EQ(controls.size(), 1u);
  auto list = std::dynamic_pointer_cast<Platform::UI::ListViewBase>(controls.front());
  ASSERT_TRUE(list);
  // Index 5 is Color Burn and index 1 is Screen, so the order of the list is part of what is
  // tested.
  list->SelectedIndex(5);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(photo->BlendMode(), std::optional<std::string>("Color Burn"));
  // The other direction: the sprite is changed from outside and the selection has to move with it.
  photo->BlendMode(std::string("Screen"));
  dispatcher->RunUntilIdle();
  EXPECT_EQ(list->SelectedIndex(), 1) << "the picker follows the sprite";
}

TEST_F(SettingsViewTest, TheChoicesAreBuiltOnceAndEveryBlendNameIsAnEngineBlendMode) {
  using LumivaPro::Views::SettingsView;
  // The same pointer from both calls, so the list is not built anew for each page.
  EXPECT_EQ(SettingsView::BlendModes(), SettingsView::BlendModes());
  ASSERT_EQ(SettingsView::BlendModes()->Count(), 10u);
  for (std::size_t i = 0; i < SettingsView::BlendModes()->Count(); ++i) {
    const auto name = SettingsView::BlendModes()->GetAt(i).As<std::string>();
    // The listed names may hold a space, which is taken out before parsing: Color Burn becomes
    // ColorBurn.
    EXPECT_TRUE(ParseBlendMode(WithoutWhiteSpace(name))) << name;
  }
  ASSERT_EQ(SettingsView::TextAlignments()->Count(), 3u);
  const char* sides[] = {"Left", "Center", "Right"};
  for (std::size_t i = 0; i < 3; ++i) {
    auto item = SettingsView::TextAlignments()->GetAt(i).As<std::shared_ptr<SettingItemHelper>>();
    ASSERT_TRUE(item);
    // Both texts are put together from the side: TextAlignmentLeft and
    // NEditorTextAlignmentLeftIcon for the first item. Title key and icon must therefore follow
    // the same order, left, centre, right.
    EXPECT_EQ(item->SettingTitleKey(), std::string("TextAlignment") + sides[i]);
    EXPECT_EQ(item->Icon(), std::string("NEditorTextAlignment") + sides[i] + "Icon");
  }
}

TEST_F(SettingsViewTest, TheBackButtonRaisesTheBackRequestOnceAlsoAfterTheViewIsShownAgain) {
  int requests = 0;
  settings->BackRequested().add([&] { ++requests; });
  ASSERT_TRUE(Lumiva::Testing::TapCentre(*view->BackButton()));
  EXPECT_EQ(requests, 1);
  // Taking the view out and putting it back unloads and reloads it. If the reload attached the
  // button's handler a second time, the next tap would bring the count to 3 instead of 2.
  window->Content(nullptr);
  dispatcher->RunUntilIdle();
  window->Content(view);
  dispatcher->RunUntilIdle();
  ASSERT_TRUE(Lumiva::Testing::TapCentre(*view->BackButton()));
  EXPECT_EQ(requests, 2);
  // The reloaded view still follows its view model.
  auto photo = SpriteOf(RIT::Photo);
  ShowPage(photo, "PHOTO_POSITION");
  EXPECT_TRUE(Page());
}

// The first control of type T on the page shown now.
template <class T>
std::shared_ptr<T> FirstOnPage(const std::vector<std::shared_ptr<UIElement>>& controls) {
  // Looks just at the list it is given, so a control inside a composite one is not found; null
  // when there is no match.
  for (const auto& control : controls)
    if (auto found = std::dynamic_pointer_cast<T>(control)) return found;
  return nullptr;
}

// A texture that did not come from the packaged list.
class OutsideTexture : public IEffectTexture {
 public:
  // Title and items play no part in the test: what counts is that the picker's list does not hold
  // this object.
  std::optional<std::string> TitleKey() const override { return "None"; }
  std::vector<Item> TextureItems() const override { return {}; }
};

TEST_F(SettingsViewTest, ThePickersShowWhatTheSpriteHolds) {
  using namespace LumivaPro::Views;
  auto lut = std::dynamic_pointer_cast<LutEffectSpriteViewModel>(SpriteOf(RIT::Lut));
  ASSERT_TRUE(lut);
  ShowPage(lut, "LUT_TEXTURE");
  auto textures = FirstOnPage<EffectTextureSettingControl>(Controls());
  ASSERT_TRUE(textures);
  // The list is filled by loading, so its size and entries are read after that.
  Await(textures->Loading());
  ASSERT_GE(textures->Textures()->Size(), 3u);
  // Taken from the picker's own list, so that the picker can find it there; index 2 needs the
  // three entries checked above.
  const auto entry = textures->Textures()->Items()[2];
  lut->Texture(entry);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(textures->Texture(), entry);
  EXPECT_EQ(textures->TexturesListView()->SelectedIndex(), 2);
  // The selection from the step before must not stay behind: index 2 has to become -1.
  lut->Texture(std::make_shared<OutsideTexture>());
  dispatcher->RunUntilIdle();
  EXPECT_EQ(textures->Texture(), nullptr) << "a texture not in the list is no entry of it";
  EXPECT_EQ(textures->TexturesListView()->SelectedIndex(), -1);

  auto text = std::dynamic_pointer_cast<TextSpriteViewModel>(SpriteOf(RIT::Text));
  ASSERT_TRUE(text);
  ShowPage(text, "TEXT_FONTS");
  auto fontList = FirstOnPage<LocalFontsControl>(Controls());
  ASSERT_TRUE(fontList);
  // Set while the page is shown, as with the texture, so the picker has to follow the change.
  text->Font(fonts->fonts[1]);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(fontList->Font(), fonts->fonts[1]);

  const std::string grid = "ms-appx:///Assets/Patterns/pattern_grid.png";
  auto canvasSprite = std::dynamic_pointer_cast<CanvasSpriteViewModel>(SpriteOf(RIT::Canvas));
  ASSERT_TRUE(canvasSprite);
  // Set before the page is shown, unlike the font above: here the picker has to take up a value
  // that was already there.
  canvasSprite->PatternUrl(grid);
  ShowPage(canvasSprite, "CANVAS_BACKGROUND");
  auto backgrounds = FirstOnPage<BackgroundControl>(Controls());
  ASSERT_TRUE(backgrounds);
  EXPECT_EQ(backgrounds->SelectedUrl(), grid);

  auto sketch = std::dynamic_pointer_cast<SketchSpriteViewModel>(SpriteOf(RIT::SketchBackground));
  ASSERT_TRUE(sketch);
  sketch->PatternUrl(grid);
  ShowPage(sketch, "BACKGROUND_SKETCH_PATTERN");
  auto patterns = FirstOnPage<PatternControl>(Controls());
  ASSERT_TRUE(patterns);
  EXPECT_EQ(patterns->SelectedUrl(), grid);

  auto cell = SpriteOf(RIT::CollageImage);
  auto photo = std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>();
  photo->ItemVFile = WritePicture("Photos/cell.png", Lumiva::Testing::Gradient(20, 20));
  cell->ResourceContextImage(photo);
  // Giving the cell a photo starts a load, which has to end before the page is shown.
  Settle();
  ShowPage(cell, "WINDOWSPRITE_REPLACE_IMAGE");
  auto images = FirstOnPage<ImageChooserSetting>(Controls());
  ASSERT_TRUE(images);
  // The very same resource object is expected, not one with an equal path.
  EXPECT_EQ(images->PhotoFile(), photo);
}

TEST_F(SettingsViewTest, EachImageChooserHasItsOwnExplorerAndAPageGoneTakesNoPhoto) {
  auto cell = SpriteOf(RIT::CollageImage);
  ShowPage(cell, "WINDOWSPRITE_REPLACE_IMAGE");
  ASSERT_EQ(photoExplorers.size(), 1u);
  auto first = photoExplorers.back();
  ShowPage(cell, "WINDOWSPRITE_REPLACE_IMAGE");
  // Showing the sprite again builds a new page with a new chooser, and that asks for an explorer
  // of its own: one becomes two.
  ASSERT_EQ(photoExplorers.size(), 2u);
  EXPECT_NE(photoExplorers.back(), first);

  // Whatever the cell holds now is the yardstick, so the test does not depend on how the sprite
  // was made.
  const auto before = cell->ResourceContextImage();
  auto photo = std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>();
  photo->ItemVFile = WritePicture("Photos/late.png", Lumiva::Testing::Gradient(20, 20));
  // A page that has gone may have cleared its handler, and that is accepted. If the handler is
  // still there, calling it must not change the cell.
  if (first->ItemSelectedHandler) (void)first->ItemSelectedHandler(Lumiva::Testing::PhotoGroupOf({photo}));
  Settle();
  EXPECT_EQ(cell->ResourceContextImage(), before) << "the page it belonged to is gone";
  (void)photoExplorers.back()->ItemSelectedHandler(Lumiva::Testing::PhotoGroupOf({photo}));
  Settle();
  // The same photo through the current explorer does arrive, which shows that the first attempt
  // failed because of its page and not because of the photo.
  EXPECT_EQ(cell->ResourceContextImage(), photo);
}

TEST_F(SettingsViewTest, TheBrushSampleDrawsWithTheBrushesSettingsAndOnlyTheDottedOneTakesItsColour) {
  using LumivaPro::Views::BrushesSettingSuggested;
  auto brush = std::dynamic_pointer_cast<BrushSpriteViewModel>(SpriteOf(RIT::Brushes));
  ASSERT_TRUE(brush);
  brush->BrushSize(33);
  // The order of these sets matters: a new Spacing makes the brush work out SpacingCalculation,
  // and a new colour drops its hue jitter. Set the other way round, the 0.4 and the 12 would be
  // gone before the sample is looked at.
  brush->Spacing(0);
  brush->SpacingCalculation(0.4F);
  brush->ColorBrush(std::make_shared<Platform::UI::SolidColorBrush>(Platform::UI::Color{255, 200, 30, 30}));
  brush->HueJitter(12);
  brush->SelectedBrushVFile(WritePicture("Brushes/pen.png", Lumiva::Testing::Gradient(24, 24)));
  for (const char* key : {"BRUSHES_ARTISTIC_ADJUST", "BRUSHES_DOTTED_ADJUST"}) {
    SCOPED_TRACE(key);
    ShowPage(brush, key);
    const auto controls = Controls();
    ASSERT_FALSE(controls.empty());
    // The sample has to be the first control of the page in tree order; anywhere else the cast
    // gives null.
    auto sample = std::dynamic_pointer_cast<BrushesSettingSuggested>(controls.front());
    ASSERT_TRUE(sample) << "the sample stands above the sliders";
    EXPECT_FLOAT_EQ(sample->BrushSize(), 33);
    // Spacing stays 0 while the calculated value is 0.4, so the sample must take each from its own
    // property.
    EXPECT_FLOAT_EQ(sample->Spacing(), 0);
    EXPECT_FLOAT_EQ(sample->SpacingCalculation(), 0.4F) << "the stamp spacing the sample draws with";
    EXPECT_FLOAT_EQ(sample->HueJitter(), 12);
    EXPECT_EQ(sample->SelectedPen(), brush->SelectedBrushVFile());
    // Both pages use the same kind of sample. The dotted one has the flag on and gets the brush's
    // colour; for the artistic one the flag is off and the colour null.
    const bool dotted = std::string(key) == "BRUSHES_DOTTED_ADJUST";
    EXPECT_EQ(sample->IsNeedHueJitterSlider(), dotted);
    EXPECT_EQ(sample->ColorBrush(), dotted ? brush->ColorBrush() : nullptr);
  }
}

TEST_F(SettingsViewTest, TheViewModelIsRegisteredAsSettings) {
  // The property is registered under a name other than its accessor, ViewModel, so code that looks
  // it up by name has to use this one.
  EXPECT_EQ(LumivaPro::Views::SettingsView::ViewModelProperty().Name(), "Settings");
}

}  // namespace
