/*
 * Exercises the width and height boxes for the current photo: how sizes are shown, when typed text
 * is applied and when it is refused. A test shows the view, taps a box, types, and then commits
 * with Enter or by tapping elsewhere. The result is read from the sprite, the box's text and the
 * counters of the counted photo, which tell a size applied once from one applied twice or not at
 * all.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PanelTesting.h"
#include "catalogues/explorers/CanvasExplorerViewModel.h"
#include "editor/document/CanvasValues.h"
#include "editor/workspace/Item.h"
#include "pages/Views/ElementExplorers/CanvasExplorerView.h"
#include "pages/Views/SpriteDimensionView.h"
#include "platform/globalization/ApplicationLanguages.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/window/Window.h"
#include "shell/controls/VectorResource.h"

namespace {

using namespace Platform::UI;
using LumivaPro::Editor::Workspace::SpriteDimensionViewModel;
using LumivaPro::Views::SpriteDimensionView;
using LumivaPro::Views::Testing::CountedPhotoSprite;

// Completes at once and ignores the item, so tapping a preset moves the focus but does not itself
// resize the photo.
Platform::Threading::Task<void> AcceptPreset(std::shared_ptr<Platform::Runtime::Object>) { co_return; }

// The dimension box over the current photo, 200 × 100 pixels at first.
class SpriteDimensionViewTest : public LumivaPro::Views::Testing::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    sprite = Photo(200, 100);
    panel = std::make_shared<SpriteDimensionViewModel>();
    panel->IsVisible(true);
    panel->CurrentSprite(sprite);
    view = SpriteDimensionView::Create();
    // The view is left unshown, so that each test can first change the sprite, the lock or the
    // language.
    view->ViewModel(panel);
  }
  void TearDown() override {
    // The language override is not part of the fixture's objects and would reach later tests if it
    // were left in place.
    Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride("");
    PanelTest::TearDown();
  }

  NumberBox& WidthBox() { return *view->WidthBox(); }
  NumberBox& HeightBox() { return *view->HeightBox(); }
  // A press in the box, as the user starts editing it.
  void Edit(NumberBox& box, const std::string& text) {
    // The tap gives the box the focus that `Type` relies on. A failed assertion here leaves only
    // this helper, not the test that called it.
    ASSERT_TRUE(Tap(box));
    Type(box, text);
  }
  // A canvas size preset list as the canvas explorer shows it, below the box.
  std::shared_ptr<LumivaPro::Views::ElementExplorers::CanvasExplorerView> ShowPresets() {
    auto explorer = std::make_shared<Lumiva::ViewModels::ItemsExplorers::CanvasExplorerViewModel>();
    explorer->ItemSelectedHandler = AcceptPreset;
    auto preset = std::make_shared<LumivaPro::Explorers::Item>();
    preset->Name = "Square";
    preset->Width = 1080;
    preset->Height = 1080;
    explorer->CanvasItems(std::make_shared<Platform::Runtime::ObservableCollection<std::shared_ptr<LumivaPro::Explorers::Item>>>());
    explorer->CanvasItems()->Add(preset);
    explorer->IsItemsVisible(true);
    auto presets = LumivaPro::Views::ElementExplorers::CanvasExplorerView::Create();
    presets->ViewModel(explorer);
    Show(presets);
    return presets;
  }

  std::shared_ptr<CountedPhotoSprite> sprite;
  std::shared_ptr<SpriteDimensionViewModel> panel;
  std::shared_ptr<SpriteDimensionView> view;
};

}  // namespace

TEST_F(SpriteDimensionViewTest, TheBoxesShowWholePixelsRoundedDownWithNearlyWholeSizesCountedWhole) {
  Show(view);
  struct Case {
    float pixels;
    const char* shown;
  };
  // Plain rounding down would show 299.99997 as 299, so a size this close to a whole number counts
  // as that number, while 300.7 and 299.4 lose their fraction.
  for (const Case& c : {Case{300.7F, "300"}, Case{299.99997F, "300"}, Case{299.4F, "299"}}) {
    sprite->Width(c.pixels);
    sprite->Height(c.pixels);
    EXPECT_EQ(WidthBox().Text(), c.shown) << c.pixels;
    EXPECT_EQ(HeightBox().Text(), c.shown) << c.pixels;
  }
}

TEST_F(SpriteDimensionViewTest, AWidthTypedAndEnteredIsScaledToViewUnitsAndShownWhole) {
  // With this scale, 300 typed pixels become 300 × 1/3 = 100 view units, and the box still shows
  // 300. The lock is off, so the height keeps its 33.3 units.
  LumivaPro::Editor::CanvasValues::SwapChainScaleStatic(1.0F / 3);
  sprite->Width(200.0F / 3);
  sprite->Height(100.0F / 3);
  panel->IsLocked(false);
  Show(view);
  Edit(WidthBox(), "300");
  Press(VirtualKey::Enter);
  EXPECT_FLOAT_EQ(sprite->Width(), 100);
  EXPECT_EQ(sprite->WidthsApplied, 1);
  EXPECT_EQ(WidthBox().Text(), "300");
  EXPECT_FLOAT_EQ(sprite->Height(), 100.0F / 3);
}

TEST_F(SpriteDimensionViewTest, AWidthTypedThenTakenAlongToAPresetOrTheOtherBoxIsAppliedExactlyOnce) {
  panel->IsLocked(false);
  Show(view);
  auto presets = ShowPresets();
  auto preset = presets->ParentListView()->ContainerFromIndex(0);
  ASSERT_TRUE(preset);
  Edit(WidthBox(), "300");
  // Tapping the preset takes the focus from the box, and that alone must apply the typed width,
  // once and not again.
  ASSERT_TRUE(Tap(*preset));
  EXPECT_FLOAT_EQ(sprite->Width(), 300);
  EXPECT_EQ(sprite->WidthsApplied, 1);
  EXPECT_EQ(WidthBox().Text(), "300");

  Edit(WidthBox(), "420");
  ASSERT_TRUE(Tap(HeightBox()));
  EXPECT_FLOAT_EQ(sprite->Width(), 420);
  // The counter runs on from the first edit, so 2 means one more application.
  EXPECT_EQ(sprite->WidthsApplied, 2);
  EXPECT_EQ(sprite->HeightsApplied, 0);
  // The height box is now the one being edited.
  EXPECT_FALSE(view->_isWidthFoucosed);
  EXPECT_TRUE(view->_isHeightFoucosed);
}

TEST_F(SpriteDimensionViewTest, TheSameWholePartTakenAlongChangesNothing) {
  Show(view);
  // The whole part of 200.8 is the 200 already shown, so leaving the box applies nothing and drops
  // the fraction.
  Edit(WidthBox(), "200.8");
  ASSERT_TRUE(Tap(HeightBox()));
  EXPECT_EQ(sprite->WidthsApplied, 0);
  EXPECT_FLOAT_EQ(sprite->Width(), 200);
  EXPECT_EQ(WidthBox().Text(), "200");
}

TEST_F(SpriteDimensionViewTest, ANumberBoxValueThatIsNotANumberFallsBackToTheOldValue) {
  Show(view);
  // An empty box has no number to apply, so the old value and its text return and the sprite is
  // not touched.
  Edit(WidthBox(), "");
  Press(VirtualKey::Enter);
  EXPECT_EQ(sprite->WidthsApplied, 0);
  EXPECT_FLOAT_EQ(sprite->Width(), 200);
  EXPECT_DOUBLE_EQ(WidthBox().Value(), 200);
  EXPECT_EQ(WidthBox().Text(), "200");
}

TEST_F(SpriteDimensionViewTest, AValueTypedAfterTabbingInIsApplied) {
  panel->IsLocked(false);
  Show(view);
  // Focus comes from the keyboard with no pointer press, so editing must start from the focus
  // alone.
  ASSERT_TRUE(window->Input().SetFocusedElement(view->WidthBox(), FocusState::Keyboard));
  Type(WidthBox(), "250");
  Press(VirtualKey::Enter);
  EXPECT_FLOAT_EQ(sprite->Width(), 250);
  EXPECT_EQ(sprite->WidthsApplied, 1);
}

TEST_F(SpriteDimensionViewTest, LockedTheOtherSideFollowsInProportion) {
  ASSERT_TRUE(panel->IsLocked());
  Show(view);
  Edit(WidthBox(), "300");
  Press(VirtualKey::Enter);
  EXPECT_FLOAT_EQ(sprite->Width(), 300);
  // The photo is 2 : 1, so a width of 300 gives a height of 150; in the other direction, a height
  // of 50 gives a width of 100.
  EXPECT_FLOAT_EQ(sprite->Height(), 150);
  EXPECT_EQ(HeightBox().Text(), "150");
  Edit(HeightBox(), "50");
  Press(VirtualKey::Enter);
  EXPECT_FLOAT_EQ(sprite->Width(), 100);
  EXPECT_FLOAT_EQ(sprite->Height(), 50);
  EXPECT_EQ(WidthBox().Text(), "100");
}

TEST_F(SpriteDimensionViewTest, ARefusedSizeLeavesTheSpriteAndTheBoxShowingItsSize) {
  Show(view);
  // 0.5 is above zero, but its whole part is 0, so it is refused like the other two. Both ways of
  // committing are tried for each text.
  for (const char* refused : {"0", "-5", "0.5"}) {
    Edit(WidthBox(), refused);
    Press(VirtualKey::Enter);
    EXPECT_FLOAT_EQ(sprite->PixelWidth(), 200) << refused;
    EXPECT_EQ(WidthBox().Text(), "200") << refused;
    // Taken along to the other box, as well.
    Edit(WidthBox(), refused);
    ASSERT_TRUE(Tap(HeightBox()));
    EXPECT_FLOAT_EQ(sprite->PixelWidth(), 200) << refused;
    EXPECT_EQ(WidthBox().Text(), "200") << refused;
  }
}

TEST_F(SpriteDimensionViewTest, TheLockTogglesAndNamesItsIconAndWithoutASpriteDoesNothing) {
  Show(view);
  std::vector<std::string> announced;
  panel->PropertyChanged().add([&](const auto&, const auto& args) { announced.push_back(args.PropertyName()); });
  auto icon = std::dynamic_pointer_cast<LumivaPro::CustomControl::VectorResource>(view->FindName("LockGlyph"));
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->ResourceName(), "LockIcon");
  ASSERT_TRUE(Tap(*view->LockButton()));
  EXPECT_FALSE(sprite->IsSpriteDimensionLocked());
  EXPECT_EQ(icon->ResourceName(), "UnlockIcon");
  // The whole list is compared, so the icon must be announced before the lock state and nothing
  // else may be.
  EXPECT_EQ(announced, (std::vector<std::string>{"LockIcon", "IsLocked"}));

  panel->CurrentSprite(nullptr);
  // Changing the current sprite may announce properties of its own, so the list is emptied before
  // the tap.
  announced.clear();
  ASSERT_TRUE(Tap(*view->LockButton()));
  EXPECT_TRUE(announced.empty());
  EXPECT_FALSE(sprite->IsSpriteDimensionLocked());
  // Without a sprite the icon shows locked, although the sprite just left stays unlocked.
  EXPECT_EQ(icon->ResourceName(), "LockIcon");
  EXPECT_TRUE(WidthBox().Text().empty());
}

TEST_F(SpriteDimensionViewTest, TheBoxesReadAndShowNumbersInTheUsersCulture) {
  // In German the comma is the decimal sign, so "250,9" is applied as 250.9 and shown as 250. The
  // 1234 appears without a thousands separator.
  Platform::Globalization::ApplicationLanguages::PrimaryLanguageOverride("de-DE");
  panel->IsLocked(false);
  sprite->Width(1234.5F);
  Show(view);
  EXPECT_EQ(WidthBox().Text(), "1234");
  Edit(WidthBox(), "250,9");
  ASSERT_TRUE(Tap(HeightBox()));
  EXPECT_FLOAT_EQ(sprite->PixelWidth(), 250.9F);
  EXPECT_EQ(WidthBox().Text(), "250");
}

TEST_F(SpriteDimensionViewTest, TheBoxesTintAboveThePicturesOwnSizeAndThePanelHidesWithItsModel) {
  sprite->Width(sprite->InitialPixelWidth());
  sprite->Height(sprite->InitialPixelHeight());
  Show(view);
  auto colourOf = [](const Control& box) {
    auto brush = std::dynamic_pointer_cast<SolidColorBrush>(box.Background());
    // A background that is not a solid brush yields the default colour, so the comparisons below
    // still work.
    return brush ? brush->Color() : Color{};
  };
  const Color plain = colourOf(WidthBox());
  // One pixel above the picture's own width tints the width box only; a size equal to the
  // picture's own does not tint.
  sprite->Width(sprite->InitialPixelWidth() + 1);
  EXPECT_NE(colourOf(WidthBox()), plain);
  EXPECT_EQ(colourOf(HeightBox()), plain);
  panel->IsVisible(false);
  window->UpdateLayout();
  EXPECT_EQ(view->FindName("DimensionPanel")->Visibility(), Visibility::Collapsed);
}

TEST_F(SpriteDimensionViewTest, UnloadedTheBoxesStopFollowingAndLoadedAgainShowTheSpriteAsItIsWithoutApplyingIt) {
  panel->IsLocked(false);
  Show(view);
  Edit(WidthBox(), "300");
  Press(VirtualKey::Enter);
  ASSERT_EQ(sprite->WidthsApplied, 1);
  page->Children().Clear();
  window->UpdateLayout();
  // While the view is unloaded the box must keep its old 300. Loading again reads 250 from the
  // sprite, and the unchanged counter shows that nothing was written back.
  sprite->Width(250);
  EXPECT_EQ(WidthBox().Text(), "300");
  Show(view);
  EXPECT_EQ(WidthBox().Text(), "250");
  EXPECT_EQ(sprite->WidthsApplied, 1);
  EXPECT_FLOAT_EQ(sprite->Width(), 250);
}
