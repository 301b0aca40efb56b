// The deferred slider driven through a headless window's real pointer input.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editor/workspace/views/SliderExtended.h"
#include "platform/ui/core/Colors.h"
#include "platform/ui/layout/Grid.h"
#include "tests/platform/ui/UiTest.h"

namespace {

using LumivaPro::Views::SliderExtended;
using Platform::UI::Point;

class SliderExtendedTest : public Lumiva::Testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    slider = std::make_shared<SliderExtended>();
    // With a fixed width of 200, At(0.1) lies 20 from the slider's left edge and At(0.7) lies 140.
    slider->Width(200);
    slider->Height(32);
    slider->HorizontalAlignment(Platform::UI::HorizontalAlignment::Left);
    slider->VerticalAlignment(Platform::UI::VerticalAlignment::Top);
    // Without the theme's template a control takes no hits unless it has a background.
    slider->Background(std::make_shared<Platform::UI::SolidColorBrush>(Platform::UI::Colors::Gray()));
    // Both listeners are attached before the window is shown, so the drag test's exact count of
    // four also requires that showing the slider changes no value.
    slider->ValueChanged.add([this](const auto&, auto&) { values.push_back(slider->Value()); });
    slider->RegisterPropertyChangedCallback(SliderExtended::DeferredValueProperty(), [this](auto&, auto&) {
      deferred.push_back(slider->DeferredValue());
    });
    auto root = std::make_shared<Platform::UI::Grid>();
    root->Children().Append(slider);
    Show(root);
  }

  // A point on the track at `fraction` of its width.
  Point At(double fraction) const {
    auto bounds = Bounds(*slider);
    return {bounds.X + bounds.Width * fraction, bounds.Y + bounds.Height / 2};
  }

  std::shared_ptr<SliderExtended> slider;
  std::vector<double> values;
  std::vector<float> deferred;
};

TEST_F(SliderExtendedTest, StartsAtFifteen) { EXPECT_EQ(slider->DeferredValue(), 15.0f); }

TEST_F(SliderExtendedTest, ADragChangesTheValueAtEveryStepAndTheDeferredValueOnceAtItsEnd) {
  Press(At(0.1));
  Move(At(0.3));
  Move(At(0.5));
  Move(At(0.7));
  EXPECT_TRUE(deferred.empty()) << "nothing deferred during the drag";
  // The release is at the point of the last move, so it should add no value of its own: the four
  // come from 0.1, 0.3, 0.5 and 0.7.
  Release(At(0.7));
  EXPECT_EQ(values.size(), 4u) << "the press and each of the three steps";
  ASSERT_EQ(deferred.size(), 1u);
  // The value is a double and the deferred value a float, so the value is narrowed first to
  // compare both at the same precision.
  EXPECT_EQ(deferred.front(), static_cast<float>(slider->Value()));
  EXPECT_GT(slider->Value(), 50.0);
}

TEST_F(SliderExtendedTest, ATapSetsTheDeferredValueToTheValue) {
  Tap(At(0.25));
  // Unlike the drag test, this accepts more than one deferred change and checks only where the
  // value ends up.
  ASSERT_FALSE(deferred.empty());
  EXPECT_EQ(slider->DeferredValue(), static_cast<float>(slider->Value()));
  // 15 is the starting value, so a slider with both values resting there would pass the equality
  // above but fail here.
  EXPECT_NE(slider->DeferredValue(), 15.0f);
}

}  // namespace
