/*
 * Pins down how the value converters treat odd input and when the two state triggers become
 * active. The converter tests need no window: they call Convert and ConvertBack through two small
 * helpers and go through tables of input and expected result. The trigger tests run on the UI
 * fixture, because one trigger works through bindings and visual states in loaded markup and the
 * other follows the current view's mode. That view mode is shared state, which the fixture sets
 * back to Default after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/window/ApplicationView.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/core/Colors.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/core/Orientation.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/core/Visibility.h"
#include "platform/ui/animation/VisualStateManager.h"
#include "platform/ui/window/Window.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/controls/ApplicationViewModeStateTrigger.h"
#include "shell/controls/StringStateTrigger.h"
#include "shell/controls/ValueConverters.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/shell/controls/TextModel.h"

namespace {

using namespace Platform::UI;
using Platform::Runtime::Value;
namespace Converters = Lumiva::Converters;

// Fixes the target type, parameter and language, so that the tests vary nothing but the value.
Value Convert(Platform::UI::IValueConverter& converter, const Value& value) {
  return converter.Convert(value, typeid(Value), nullptr, "");
}
Value ConvertBack(Platform::UI::IValueConverter& converter, const Value& value) {
  return converter.ConvertBack(value, typeid(Value), nullptr, "");
}

// Text is trimmed and compared without case, so " TRUE " gives red just as "true" does. What is
// neither a true boolean nor that word falls to the dark brush, including an empty value and the
// number 1.
TEST(ValueConvertersTest, BooleansReadWithoutCaseGiveTheRedOrTheDarkBrush) {
  Converters::BoolToBrushColorConverter converter;
  auto colourOf = [&](const Value& value) {
    return Convert(converter, value).As<std::shared_ptr<SolidColorBrush>>()->Color();
  };
  const Color red = Colors::Red();
  const Color dark = Color::FromArgb(255, 20, 20, 20);
  const std::vector<std::pair<Value, Color>> cases = {
      {Value(std::string("True")), red}, {Value(std::string("true")), red}, {Value(std::string(" TRUE ")), red},
      {Value(true), red},                {Value(false), dark},              {Value(std::string("yes")), dark},
      {Value(), dark},                   {Value(1), dark},
  };
  // The type name is printed on failure, since the table mixes strings, booleans, a number and an
  // empty value.
  for (const auto& [value, colour] : cases) EXPECT_EQ(colourOf(value), colour) << value.TypeName();
  // The way back is no inverse: it answers true for unrelated text and for an empty value alike.
  EXPECT_EQ(ConvertBack(converter, Value(std::string("anything"))).As<bool>(), true);
  EXPECT_EQ(ConvertBack(converter, Value()).As<bool>(), true);
}

// True collapses and false shows, whether given as a boolean or, for false, as text. Input that
// can't be read as a boolean collapses too, so an element stays hidden while its bound value is
// missing.
TEST(ValueConvertersTest, TheReversedVisibilityHidesTrueAndAnythingUnreadable) {
  Converters::BoolToVisibilityReverceConverter converter;
  const std::vector<std::pair<Value, Visibility>> there = {
      {Value(true), Visibility::Collapsed},
      {Value(std::string("false")), Visibility::Visible},
      {Value(false), Visibility::Visible},
      {Value(), Visibility::Collapsed},
      {Value(std::string("maybe")), Visibility::Collapsed},
  };
  for (const auto& [value, visibility] : there) EXPECT_EQ(Convert(converter, value).As<Visibility>(), visibility);
  // Going back, both the enum value and its name count as collapsed, but the name is matched with
  // its case: "Collapsed" gives true and "collapsed" gives false. An empty value also gives false,
  // so a missing value does not survive a round trip: it converts to Collapsed, yet converts back
  // as if it were Visible.
  const std::vector<std::pair<Value, bool>> back = {
      {Value(Visibility::Visible), false},
      {Value(Visibility::Collapsed), true},
      {Value(std::string("Collapsed")), true},
      {Value(std::string("collapsed")), false},
      {Value(), false},
  };
  for (const auto& [value, result] : back) EXPECT_EQ(ConvertBack(converter, value).As<bool>(), result);
}

TEST(ValueConvertersTest, APercentIsAddedAndTakenAway) {
  Converters::StringWithPrecentConverter converter;
  EXPECT_EQ(Convert(converter, Value(75)).As<std::string>(), "75%");
  EXPECT_EQ(Convert(converter, Value(std::string("40"))).As<std::string>(), "40%");
  // Empty text and a missing value both stay empty, so no lone percent sign appears on screen.
  EXPECT_EQ(Convert(converter, Value(std::string())).As<std::string>(), "");
  EXPECT_EQ(Convert(converter, Value()).As<std::string>(), "");
  EXPECT_EQ(ConvertBack(converter, Value(std::string("75%"))).As<std::string>(), "75");
  // Percent signs are removed wherever they stand, not just one at the end.
  EXPECT_EQ(ConvertBack(converter, Value(std::string("%5%%"))).As<std::string>(), "5");
  EXPECT_EQ(ConvertBack(converter, Value(std::string())).As<std::string>(), "");
}

// Horizontal is the fallback: the lower-case "vertical", empty text and a missing value all end
// there, and only the exact name "Vertical" gives the other orientation.
TEST(ValueConvertersTest, OrientationNamesAreReadWithTheirCase) {
  Converters::StringToOrientationConverter converter;
  const std::vector<std::pair<Value, Orientation>> cases = {
      {Value(std::string("Vertical")), Orientation::Vertical},
      {Value(std::string("Horizontal")), Orientation::Horizontal},
      {Value(std::string("vertical")), Orientation::Horizontal},
      {Value(std::string()), Orientation::Horizontal},
      {Value(), Orientation::Horizontal},
  };
  for (const auto& [value, orientation] : cases) EXPECT_EQ(Convert(converter, value).As<Orientation>(), orientation);
  // ConvertBack yields text here, not an Orientation.
  EXPECT_EQ(ConvertBack(converter, Value(std::string("Vertical"))).As<std::string>(), "Vertical");
}

class StateTriggersTest : public Lumiva::Testing::UiTest {
 protected:
  // The mode belongs to the current view and not to a trigger, so a test that leaves
  // CompactOverlay set could change the result of a later one.
  void TearDown() override {
    ApplicationView::GetForCurrentView()->SetViewMode(ApplicationViewMode::Default);
    UiTest::TearDown();
  }
};

TEST_F(StateTriggersTest, AStringTriggerSwitchesStatesAsItsBoundValueChanges) {
  // Both triggers bind to the same Text and differ only in TriggerValue. The three opacities are
  // all different, so the title's opacity alone tells which state is active: 0.1 for Editor, 0.2
  // for Chooser and the border's own 0.8 for neither.
  auto root = std::dynamic_pointer_cast<Grid>(XamlReader::LoadText(R"(
    <Grid xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation"
          xmlns:x="http://schemas.microsoft.com/winfx/2006/xaml" xmlns:c="using:Lumiva.Converters">
      <VisualStateManager.VisualStateGroups>
        <VisualStateGroup>
          <VisualState x:Name="Editor">
            <VisualState.StateTriggers><c:StringStateTrigger CurrentValue="{Binding Text}" TriggerValue="Editor"/></VisualState.StateTriggers>
            <VisualState.Setters><Setter Target="Title.Opacity" Value="0.1"/></VisualState.Setters>
          </VisualState>
          <VisualState x:Name="Chooser">
            <VisualState.StateTriggers><c:StringStateTrigger CurrentValue="{Binding Text}" TriggerValue="Chooser"/></VisualState.StateTriggers>
            <VisualState.Setters><Setter Target="Title.Opacity" Value="0.2"/></VisualState.Setters>
          </VisualState>
        </VisualStateGroup>
      </VisualStateManager.VisualStateGroups>
      <Border x:Name="Title" Opacity="0.8" Width="40"/>
    </Grid>)", "ms-appx:///Views/Triggers.xaml", XamlReader::Scope::Application));
  auto title = XamlReader::GetPart<Border>(*root, "Title");
  auto model = std::make_shared<ControlSamples::TextModel>();
  model->Text("Editor");
  // The model already holds "Editor" when it becomes the data context, so the first check covers
  // the initial value of the binding and the later ones cover its change notifications.
  root->DataContext(Value(model));
  Show(root);
  EXPECT_EQ(title->Opacity(), 0.1);
  model->Text("Chooser");
  EXPECT_EQ(title->Opacity(), 0.2);
  model->Text("chooser");
  // The comparison respects case, so "chooser" matches neither trigger. The Chooser state is left
  // and its setter undone, which brings back the 0.8 from the markup.
  EXPECT_EQ(title->Opacity(), 0.8);
}

// Activity is worked out again after each change of either property. The steps go through one
// value missing, both equal, the other missing and both missing; a missing value equals only
// another missing one.
TEST_F(StateTriggersTest, AStringTriggerTakesTwoMissingValuesAsEqual) {
  auto trigger = std::make_shared<Converters::StringStateTrigger>();
  trigger->CurrentValue(std::string("a"));
  EXPECT_FALSE(trigger->IsActive());
  trigger->TriggerValue(std::string("a"));
  EXPECT_TRUE(trigger->IsActive());
  trigger->CurrentValue(std::nullopt);
  EXPECT_FALSE(trigger->IsActive());
  trigger->TriggerValue(std::nullopt);
  EXPECT_TRUE(trigger->IsActive());
}

TEST_F(StateTriggersTest, TheViewModeTriggerLooksAgainOnlyWhenTheWindowChangesSize) {
  auto trigger = std::make_shared<Lumiva::ApplicationViewModeStateTrigger>();
  // Setting the property compares it with the view at once. The view is still in Default, so the
  // trigger stays inactive.
  trigger->ApplicationViewMode(ApplicationViewMode::CompactOverlay);
  EXPECT_FALSE(trigger->IsActive());
  // A change of mode that comes without a size change is not seen.
  ApplicationView::GetForCurrentView()->SetViewMode(ApplicationViewMode::CompactOverlay);
  EXPECT_FALSE(trigger->IsActive());
  // The resize makes the trigger read the view's mode again, and it now finds the CompactOverlay
  // set above.
  window->Resize({300, 200});
  EXPECT_TRUE(trigger->IsActive());
  ApplicationView::GetForCurrentView()->SetViewMode(ApplicationViewMode::Default);
  // This size differs from the last one, so that there is a size change for the trigger to notice.
  window->Resize({400, 300});
  EXPECT_FALSE(trigger->IsActive());
  // Its own property is looked at at once.
  trigger->ApplicationViewMode(ApplicationViewMode::CompactOverlay);
  trigger->ApplicationViewMode(ApplicationViewMode::Default);
  // The view has been in Default since before the last resize, and no resize follows here, so the
  // trigger can only have become active through its own property being set.
  EXPECT_TRUE(trigger->IsActive());
}

}  // namespace
