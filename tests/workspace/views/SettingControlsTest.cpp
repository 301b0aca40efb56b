// The up/down buttons and the eraser preview, loaded from their markup into a headless window.
#include <gtest/gtest.h>

#include <memory>

#include "editor/workspace/views/EraseSettingControl.h"
#include "editor/workspace/views/UpDownButtonControl.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/media/BackdropBlurBrush.h"
#include "platform/ui/shapes/Ellipse.h"
#include "tests/platform/ui/UiTest.h"

namespace {

using LumivaPro::Views::EraseSettingControl;
using LumivaPro::Views::UpDownButtonControl;

// Puts one control at a time into a headless window and checks the numbers it derives from the
// properties set on it. Shown has to run before TapOn, because a tap is aimed at the middle of the
// bounds that layout gave the element. One test steps a value with real taps; the other sets
// properties and reads the ellipse and the blur brush back.
class SettingControlsTest : public Lumiva::Testing::UiTest {
 protected:
  template <class Control>
  std::shared_ptr<Control> Shown(std::shared_ptr<Control> control) {
    // Left and top alignment keep the control at its own size; the default would stretch it over
    // the whole grid.
    control->HorizontalAlignment(Platform::UI::HorizontalAlignment::Left);
    control->VerticalAlignment(Platform::UI::VerticalAlignment::Top);
    auto root = std::make_shared<Platform::UI::Grid>();
    root->Children().Append(control);
    Show(root);
    return control;
  }
  void TapOn(const Platform::UI::UIElement& element) {
    auto bounds = Bounds(element);
    Tap({bounds.X + bounds.Width / 2, bounds.Y + bounds.Height / 2});
  }
};

TEST_F(SettingControlsTest, TheButtonsStepByTenPastEitherBound) {
  auto control = Shown(UpDownButtonControl::Create());
  ASSERT_TRUE(control->UpButton());
  ASSERT_TRUE(control->DownButton());
  EXPECT_EQ(control->ButtonsOrientation(), Platform::UI::Orientation::Horizontal);
  EXPECT_EQ(control->IconX(), "");
  control->MinValue(-20);
  control->MaxValue(30);
  control->Value(30);
  TapOn(*control->UpButton());
  EXPECT_EQ(control->Value(), 40) << "up at the maximum still adds 10";
  // Seven steps of 10 take 40 down to -30, past the minimum of -20, so neither bound clamps.
  for (int i = 0; i < 7; ++i) TapOn(*control->DownButton());
  EXPECT_EQ(control->Value(), -30) << "down goes below the minimum";
}

TEST_F(SettingControlsTest, TheEraserPreviewFollowsSizeOpacityAndHardness) {
  auto control = Shown(EraseSettingControl::Create());
  ASSERT_TRUE(control->Ellipse());
  ASSERT_TRUE(control->BlurBrush());
  control->SizeValue(36);
  EXPECT_EQ(control->Ellipse()->Width(), 36);
  EXPECT_EQ(control->Ellipse()->Height(), 36);
  control->OpacityValue(50);
  EXPECT_DOUBLE_EQ(control->Ellipse()->Opacity(), 0.5);
  control->OpacityValue(0);
  EXPECT_EQ(control->Ellipse()->Opacity(), 0);
  const struct {
    float hardness;
    double blur;
  } hardness[] = {{0, 20}, {50, 10}, {100, 0}, {90, 2}, {0.5f, 19.9}};
  // The blur falls in a straight line, 20 - hardness / 5: 90 gives 2 and 0.5 gives 19.9.
  for (const auto& c : hardness) {
    control->HardnessValue(c.hardness);
    EXPECT_NEAR(control->BlurBrush()->Amount(), c.blur, 1e-6) << c.hardness;
  }
}

}  // namespace
