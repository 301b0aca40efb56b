/*
 * Tests four small controls in a shown tree: the globe that turns a layer, the search box, the
 * radio button with a fixed group and the main page. The globe is dragged and tapped through
 * pointer input, and its rotation is read back both as a value and from the sizes of its ellipses.
 * The search box gets characters and keys while it has the focus. The radio buttons sit on
 * separate pages in separate frames, for which the file registers a page type of its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Layer.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/shapes/Ellipse.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/input/InputManager.h"
#include "platform/ui/layout/StackPanel.h"
#include "platform/ui/input/VirtualKey.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/controls/MainPage.h"
#include "shell/controls/RadioButtonWithFixedGroupName.h"
#include "shell/controls/Rotation3D.h"
#include "shell/controls/SearchTextBox.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/shell/controls/TextModel.h"

namespace SmallControlSamples {

// A page of its own for the radio buttons.
class ButtonPage : public Platform::UI::Page {};

}  // namespace SmallControlSamples

// Frame navigates by registered type, so the sample page needs this entry before Navigate can
// create it.
PLATFORM_TYPE(SmallControlSamples::ButtonPage) { type.Base<Platform::UI::Page>(); }

namespace {

using namespace Platform::UI;
using Lumiva::UserControls::Rotation3D;

Point Centre(const Rect& bounds) { return {bounds.X + bounds.Width / 2, bounds.Y + bounds.Height / 2}; }

class SmallControlsTest : public Lumiva::Testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Taken after the base fixture is ready and restored before it is torn down, so global state
    // changed by a test does not reach the next one.
    saved = Platform::Runtime::GlobalSlots::SaveAll();
  }
  void TearDown() override {
    saved.Restore();
    UiTest::TearDown();
  }

  // The heights of e1–e3 and the widths of e4–e6.
  static std::vector<double> Sizes(const Rotation3D& globe) {
    std::vector<double> sizes;
    for (int i = 1; i <= 3; ++i) sizes.push_back(XamlReader::GetPart<Ellipse>(globe, "e" + std::to_string(i))->Height());
    for (int i = 4; i <= 6; ++i) sizes.push_back(XamlReader::GetPart<Ellipse>(globe, "e" + std::to_string(i))->Width());
    return sizes;
  }
  // Goes through the midpoint, so the control sees two moves: from {100, 100} to {120, 130} it
  // passes {110, 115}. Work queued by the release is done when this returns.
  void Drag(Point from, Point to) {
    Press(from);
    Move({(from.X + to.X) / 2, (from.Y + to.Y) / 2});
    Move(to);
    Release(to);
    dispatcher->RunUntilIdle();
  }

  Platform::Runtime::GlobalSlots::Saved saved;
};

TEST_F(SmallControlsTest, ANewGlobeShowsNoRotation) {
  auto globe = Rotation3D::Create();
  // The size formula in the next test, |cos| × 59 + 1, gives 60 for an angle of 0 and 30.5 for one
  // of 60 degrees.
  const double third = 30.5;
  const std::vector<double> sizes = Sizes(*globe);
  const std::vector<double> expected = {60, third, third, 60, third, third};
  // Asserted first, since the loop indexes both vectors by the size of one.
  ASSERT_EQ(sizes.size(), expected.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) EXPECT_NEAR(sizes[i], expected[i], 1e-9) << i;
}

TEST_F(SmallControlsTest, DraggingTheGlobeTurnsItOnlyWithASpriteAndADoubleTapResetsIt) {
  auto globe = Rotation3D::Create();
  Show(globe);
  int started = 0;
  globe->RotationStarted.add([&](const Rotation3D::Sender& sender, const auto&) {
    // The event carries no sender, so a handler must not count on one.
    EXPECT_EQ(sender, nullptr);
    ++started;
  });
  auto grid = XamlReader::GetPart<Grid>(*globe, "grid3D");
  Point centre = Centre(Bounds(*grid));

  // Without a sprite the drag still raises RotationStarted, but the rotation stays at zero.
  Drag(centre, {centre.X + 20, centre.Y + 30});
  EXPECT_EQ(started, 1);
  EXPECT_EQ(globe->Rotation(), (Point{0, 0}));

  globe->SetSprite(std::make_shared<Platform::Runtime::Object>(), true);
  Drag(centre, {centre.X + 20, centre.Y + 30});
  EXPECT_EQ(started, 2);
  // The axes cross over: 30 down becomes 30 about X, and 20 to the right becomes −20 about Y.
  EXPECT_EQ(globe->Rotation(), (Point{30, -20}));
  // For 30 degrees this is 0.866 × 59 + 1, about 52.1, as the height of e1.
  EXPECT_NEAR(Sizes(*globe)[0], std::abs(std::cos(30 * std::numbers::pi / 180)) * 59 + 1, 1e-9);

  // Two taps in a row on the same point make the double tap.
  Tap(centre);
  Tap(centre);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(globe->Rotation(), (Point{0, 0}));
  EXPECT_NEAR(Sizes(*globe)[0], 60, 1e-9);

  // Without a sprite the grid is hidden, yet VisibleGrid3D can show it again on its own.
  globe->SetSprite(nullptr, false);
  EXPECT_EQ(grid->Visibility(), Visibility::Collapsed);
  globe->VisibleGrid3D(Visibility::Visible);
  EXPECT_EQ(grid->Visibility(), Visibility::Visible);
}

TEST_F(SmallControlsTest, TheGlobeTurnsARealLayerInSinglePrecision) {
  auto globe = Rotation3D::Create();
  auto layer = std::make_shared<Inkora::Layer>();
  layer->RotationY(170);
  layer->RotationX(7);
  // 170 + 10 = 180, and 180 remainder 270 is beyond 90: the layer shows its back.
  globe->SetLayerRotation(layer, {10, 5});
  EXPECT_EQ(layer->RotationY(), 180.0f);
  // On the back the point's Y is added to RotationX: 7 + 5 = 12.
  EXPECT_EQ(layer->RotationX(), 12.0f);
  layer->RotationY(-350);
  layer->RotationX(-358);
  globe->SetLayerRotation(layer, {-15, 4});
  // −365 remainder 360 keeps its sign; |−5| remainder 270 is the front.
  EXPECT_EQ(layer->RotationY(), -5.0f);
  // On the front the point's Y is subtracted: −358 − 4 = −362, and the remainder by 360 is −2.
  EXPECT_EQ(layer->RotationX(), -2.0f);
  // A null layer must be accepted without an error.
  globe->SetLayerRotation(nullptr, {1, 1});
  globe->Reset3DRotattion(layer);
  EXPECT_EQ(layer->RotationX(), 0.0f);
  EXPECT_EQ(layer->RotationY(), 0.0f);
}

TEST_F(SmallControlsTest, EnterPushesTheBoundTextBeforeTheSearchIsRequested) {
  auto box = std::dynamic_pointer_cast<Lumiva::UserControls::SearchTextBox>(XamlReader::LoadText(
      R"(<u:SearchTextBox xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation"
                         xmlns:u="using:Lumiva.UserControls" Width="120" Text="{Binding Text, Mode=TwoWay}"/>)",
      "ms-appx:///Views/Search.xaml", XamlReader::Scope::Application));
  ASSERT_TRUE(box);
  auto query = std::make_shared<ControlSamples::TextModel>();
  box->DataContext(Platform::Runtime::Value(query));
  Show(box);
  // Characters and keys go to the focused element, so the box needs the focus first.
  Input().SetFocusedElement(box, FocusState::Keyboard);
  std::vector<std::string> seen;
  box->SearchRequested.add([&](const std::shared_ptr<Platform::Runtime::Object>& sender, const auto&) {
    EXPECT_EQ(sender, box);
    // Reads the bound model and not the box, so "cats" in this list proves that the text was
    // pushed before the event was raised.
    seen.push_back(query->Text());
  });
  Input().CharacterReceived("cats");
  Input().KeyDown(VirtualKey::A);
  Input().KeyUp(VirtualKey::A);
  // Typing alone does not reach the model: a text box normally writes a two-way binding back when
  // it loses the focus.
  EXPECT_EQ(query->Text(), "");
  EXPECT_TRUE(seen.empty());
  Input().KeyDown(VirtualKey::Enter);
  Input().KeyUp(VirtualKey::Enter);
  // A list of exactly one entry also shows that pressing and releasing Enter asks for one search.
  EXPECT_EQ(seen, std::vector<std::string>{"cats"});
}

TEST_F(SmallControlsTest, FixedGroupButtonsOnDifferentPagesExcludeEachOther) {
  auto frames = std::make_shared<StackPanel>();
  std::vector<std::shared_ptr<Lumiva::UserControls::RadioButtonWithFixedGroupName>> buttons;
  for (int i = 0; i < 2; ++i) {
    auto frame = std::make_shared<Frame>();
    frame->Height(100);
    frames->Children().Append(frame);
    ASSERT_TRUE(frame->Navigate<SmallControlSamples::ButtonPage>());
    auto page = std::dynamic_pointer_cast<Page>(frame->Content().As<std::shared_ptr<Platform::Runtime::Object>>());
    // Created through the registered type, the way markup makes its elements, which also checks
    // the registration.
    auto button = std::dynamic_pointer_cast<Lumiva::UserControls::RadioButtonWithFixedGroupName>(
        Platform::Runtime::Type::Of<Lumiva::UserControls::RadioButtonWithFixedGroupName>().CreateInstance());
    ASSERT_TRUE(button);
    // The test sets no group name, so this one comes from the control. It is what ties together
    // buttons that share no page.
    EXPECT_EQ(button->GroupName(), "RadioButtonWithFixedGroupName");
    page->Content(button);
    buttons.push_back(button);
  }
  Show(frames);
  buttons[0]->IsChecked(true);
  buttons[1]->IsChecked(true);
  EXPECT_EQ(buttons[0]->IsChecked(), false);
  EXPECT_EQ(buttons[1]->IsChecked(), true);
}

TEST_F(SmallControlsTest, TheMainPageIsAnEmptyNavigablePage) {
  auto frame = std::make_shared<Frame>();
  Show(frame);
  ASSERT_TRUE(frame->Navigate<Lumiva::MainPage>());
  auto page = std::dynamic_pointer_cast<Lumiva::MainPage>(frame->Content().As<std::shared_ptr<Platform::Runtime::Object>>());
  ASSERT_TRUE(page);
  auto grid = std::dynamic_pointer_cast<Grid>(page->Content());
  ASSERT_TRUE(grid);
  // The page has a Grid as its root but nothing inside it.
  EXPECT_EQ(grid->Children().Size(), 0u);
}

}  // namespace
