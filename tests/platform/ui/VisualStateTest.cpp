/*
 * Loads visual state groups from markup and checks what entering and leaving a state does to the
 * elements it targets. States are entered by name through GoToState or by triggers, and the tests
 * compare the values shown with the local values underneath, which must come back. For the trigger
 * tests the model raises a change, the binding passes the text on and the trigger compares it.
 * Storyboards run on the dispatcher's clock, which a test moves by hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/runtime/INotifyPropertyChanged.h"
#include "platform/ui/window/ApplicationView.h"
#include "platform/ui/core/ContentControl.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/animation/StateTriggerBase.h"
#include "platform/ui/animation/Storyboard.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/animation/VisualStateGroup.h"
#include "platform/ui/animation/VisualStateManager.h"
#include "platform/ui/markup/XamlReader.h"
#include "tests/platform/ui/UiTest.h"

namespace StateSamples {

using namespace Platform::UI;

// Active while its two texts are equal.
class TextTrigger : public StateTriggerBase {
 public:
  std::string CurrentValue() const;
  void CurrentValue(std::string value);
  std::string TriggerValue() const;
  void TriggerValue(std::string value);
  static const DependencyProperty& CurrentValueProperty();
  static const DependencyProperty& TriggerValueProperty();

 private:
  // Both properties share this callback, so a change to either text compares the pair again and
  // the order of setting them doesn't matter.
  static void Changed(DependencyObject& sender, const DependencyPropertyChangedEventArgs&) {
    auto& self = static_cast<TextTrigger&>(sender);
    self.SetActive(self.CurrentValue() == self.TriggerValue());
  }
};

PLATFORM_UI_PROPERTY(TextTrigger, std::string, CurrentValue, PropertyMetadata(std::string(), &TextTrigger::Changed))
PLATFORM_UI_PROPERTY(TextTrigger, std::string, TriggerValue, PropertyMetadata(std::string("?"), &TextTrigger::Changed))

class Model : public Platform::Runtime::Object, public Platform::Runtime::INotifyPropertyChanged {
 public:
  std::string Mode() const { return mode_; }
  void Mode(std::string value) {
    // Stored before the event is raised, so that a listener reading Mode gets the new text. An
    // equal value raises the event too, and shared_from_this needs the model to be owned by a
    // shared_ptr.
    mode_ = std::move(value);
    changed_(shared_from_this(), Platform::Runtime::PropertyChangedEventArgs("Mode"));
  }
  PropertyChangedEvent& PropertyChanged() override { return changed_; }

 private:
  std::string mode_;
  PropertyChangedEvent changed_;
};

}  // namespace StateSamples

// Registration lets markup create the trigger by name and set or bind its two properties.
PLATFORM_TYPE(StateSamples::TextTrigger) {
  using T = StateSamples::TextTrigger;
  type.Base<Platform::UI::StateTriggerBase>();
  Platform::UI::RegisterProperty(type, T::CurrentValueProperty(), &T::CurrentValue, &T::CurrentValue);
  Platform::UI::RegisterProperty(type, T::TriggerValueProperty(), &T::TriggerValue, &T::TriggerValue);
}
// The binding to Mode finds the property by this registered name, which must match the one in the
// event.
PLATFORM_TYPE(StateSamples::Model) { type.Property("Mode", &StateSamples::Model::Mode, &StateSamples::Model::Mode); }

namespace {

using namespace Platform::UI;
using namespace std::chrono_literals;

constexpr const char* kHead =
    R"(xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation" xmlns:x="http://schemas.microsoft.com/winfx/2006/xaml" xmlns:local="using:StateSamples")";

class VisualStateTest : public Lumiva::Testing::UiTest {
 protected:
  // Puts the groups into a Grid with two named borders and keeps these in the fixture. Opacity 0.8
  // and width 10 are local values that the tests expect to see again once a state is left.
  std::shared_ptr<Grid> Load(const std::string& groups) {
    std::string text = "<Grid ";
    text.append(kHead).append(">\n  <VisualStateManager.VisualStateGroups>");
    text.append(groups).append("</VisualStateManager.VisualStateGroups>\n");
    text.append(R"(  <Border x:Name="Title" Opacity="0.8" Width="40"/><Border x:Name="Body" Width="10"/></Grid>)");
    auto root = std::dynamic_pointer_cast<Grid>(
        XamlReader::LoadText(text, "ms-appx:///Views/States.xaml", XamlReader::Scope::Application));
    title = XamlReader::GetPart<Border>(*root, "Title");
    body = XamlReader::GetPart<Border>(*root, "Body");
    return root;
  }

  std::shared_ptr<Border> title;
  std::shared_ptr<Border> body;
};

// Wide works by setters alone and Narrow by a storyboard alone, while Broken targets a name that
// no element has. The transition concerns only the way from Wide to Narrow, and only when
// GoToState is called with transitions on.
constexpr const char* kLayoutGroup = R"(
    <VisualStateGroup x:Name="Layout">
      <VisualStateGroup.Transitions><VisualTransition From="Wide" To="Narrow" GeneratedDuration="0:0:0.3"/></VisualStateGroup.Transitions>
      <VisualState x:Name="Wide">
        <VisualState.Setters>
          <Setter Target="Title.Opacity" Value="0.3"/>
          <Setter Target="Body.Visibility" Value="Collapsed"/>
        </VisualState.Setters>
      </VisualState>
      <VisualState x:Name="Narrow">
        <Storyboard>
          <DoubleAnimation Storyboard.TargetName="Body" Storyboard.TargetProperty="Width" From="0" To="100" Duration="0:0:0.2"/>
        </Storyboard>
      </VisualState>
      <VisualState x:Name="Broken">
        <VisualState.Setters><Setter Target="Nobody.Opacity" Value="0"/></VisualState.Setters>
      </VisualState>
    </VisualStateGroup>)";

TEST_F(VisualStateTest, GoToStateAppliesAndTakesBackSettersOverLocalValuesAndRunsTheStoryboard) {
  auto root = Load(kLayoutGroup);
  ASSERT_EQ(VisualStateManager::GetVisualStateGroups(*root).size(), 1u);
  auto group = VisualStateManager::GetVisualStateGroups(*root)[0];
  EXPECT_EQ(group->Name(), "Layout");
  ASSERT_EQ(group->States().size(), 3u);
  EXPECT_EQ(group->Transitions().size(), 1u);

  EXPECT_TRUE(VisualStateManager::GoToState(root, "Wide", true));
  EXPECT_EQ(group->CurrentState()->Name(), "Wide");
  EXPECT_EQ(title->Opacity(), 0.3);
  EXPECT_EQ(body->Visibility(), Visibility::Collapsed);
  // The state's value lies over the local one without replacing it: 0.3 shows while 0.8 is still
  // stored.
  EXPECT_EQ(title->ReadLocalValue(UIElement::OpacityProperty())->As<double>(), 0.8);

  // False skips the 0.3 s transition, so the storyboard starts at once.
  EXPECT_TRUE(VisualStateManager::GoToState(root, "Narrow", false));
  EXPECT_EQ(title->Opacity(), 0.8);
  EXPECT_EQ(body->Visibility(), Visibility::Visible);
  // From takes hold as soon as the storyboard starts, so the width is 0 and not the local 10.
  EXPECT_EQ(body->Width(), 0.0);
  dispatcher->AdvanceTime(100ms);
  // Half of the 200 ms is over: 0 + 100 * 0.5 = 50.
  EXPECT_DOUBLE_EQ(body->Width(), 50.0);

  EXPECT_TRUE(VisualStateManager::GoToState(root, "Wide", false));
  EXPECT_EQ(body->Width(), 10.0);
  EXPECT_EQ(group->States()[1]->Storyboard()->GetCurrentState(), ClockState::Stopped);
}

TEST_F(VisualStateTest, AControlReachesTheGroupsOfItsContentRoot) {
  auto control = std::make_shared<UserControl>();
  control->Content(Load(kLayoutGroup));
  // The groups sit on the Grid, not on the control, so the search has to go on to its content.
  EXPECT_TRUE(VisualStateManager::GoToState(control, "Wide", false));
  EXPECT_EQ(title->Opacity(), 0.3);
  EXPECT_FALSE(VisualStateManager::GoToState(std::make_shared<UserControl>(), "Wide", false));
}

TEST_F(VisualStateTest, StatesInATemplateTargetTheTemplatesOwnParts) {
  std::string text = "<ContentControl ";
  text.append(kHead).append(R"xml(>
  <ContentControl.Template>
    <ControlTemplate TargetType="ContentControl">
      <Grid>
        <VisualStateManager.VisualStateGroups>
          <VisualStateGroup x:Name="CommonStates">
            <VisualState x:Name="Pressed">
              <VisualState.Setters><Setter Target="Part.(Grid.Row)" Value="1"/></VisualState.Setters>
              <Storyboard><DoubleAnimation Storyboard.TargetName="Part" Storyboard.TargetProperty="Opacity" To="0.5" Duration="0"/></Storyboard>
            </VisualState>
          </VisualStateGroup>
        </VisualStateManager.VisualStateGroups>
        <Border x:Name="Part"/>
      </Grid>
    </ControlTemplate>
  </ContentControl.Template>
</ContentControl>)xml");
  auto control = std::dynamic_pointer_cast<ContentControl>(
      XamlReader::LoadText(text, "ms-appx:///Views/Templated.xaml", XamlReader::Scope::Application));
  ASSERT_TRUE(control);
  // Template parts exist only once the template is applied, which showing the control brings
  // about.
  Show(control);
  ASSERT_TRUE(VisualStateManager::GoToState(control, "Pressed", true));
  auto root = std::dynamic_pointer_cast<FrameworkElement>(control->VisualChild(0));
  auto part = std::dynamic_pointer_cast<Border>(root->FindName("Part"));
  ASSERT_TRUE(part);
  EXPECT_EQ(Grid::GetRow(*part), 1);
  // A duration of 0 puts the animation at its end value with no time passed on the clock.
  EXPECT_EQ(part->Opacity(), 0.5);
}

TEST_F(VisualStateTest, BadStatesAndTargetsChangeNothing) {
  auto root = Load(kLayoutGroup);
  auto group = VisualStateManager::GetVisualStateGroups(*root)[0];
  ASSERT_TRUE(VisualStateManager::GoToState(root, "Wide", false));
  // An unknown state name is an ordinary refusal, while a known state with a target that can't be
  // found throws.
  EXPECT_FALSE(VisualStateManager::GoToState(root, "Tall", false));
  try {
    VisualStateManager::GoToState(root, "Broken", false);
    ADD_FAILURE() << "a missing setter target went unnoticed";
  } catch (const Platform::Runtime::InvalidOperationException& error) {
    EXPECT_NE(std::string(error.what()).find("'Nobody'"), std::string::npos) << error.what();
  }
  // The failed change must leave Wide in force with its setters, not a half-applied Broken.
  EXPECT_EQ(group->CurrentState()->Name(), "Wide");
  EXPECT_EQ(title->Opacity(), 0.3);
}

TEST_F(VisualStateTest, ALocalValueSetWhileAStateAppliesShowsAndStaysWhenTheStateIsLeft) {
  auto root = Load(kLayoutGroup);
  VisualStateManager::GoToState(root, "Wide", false);
  // A local write made after the state's setter shows over it. Leaving Wide must then not bring
  // back the 0.8 from the markup.
  title->Opacity(0.6);
  EXPECT_EQ(title->Opacity(), 0.6);
  VisualStateManager::GoToState(root, "Narrow", false);
  EXPECT_EQ(title->Opacity(), 0.6);
}

TEST_F(VisualStateTest, AStringTriggerSwitchesStatesAsItsBoundValueChanges) {
  auto root = Load(R"(
    <VisualStateGroup>
      <VisualState x:Name="Editor">
        <VisualState.StateTriggers><local:TextTrigger CurrentValue="{Binding Mode}" TriggerValue="EditorMode"/></VisualState.StateTriggers>
        <VisualState.Setters><Setter Target="Title.Opacity" Value="0.1"/></VisualState.Setters>
      </VisualState>
      <VisualState x:Name="Chooser">
        <VisualState.StateTriggers><local:TextTrigger CurrentValue="{Binding Mode}" TriggerValue="ChooserMode"/></VisualState.StateTriggers>
        <VisualState.Setters><Setter Target="Title.Opacity" Value="0.2"/></VisualState.Setters>
      </VisualState>
    </VisualStateGroup>)");
  auto model = std::make_shared<StateSamples::Model>();
  // Set before the model becomes the data context, so the first value the binding reads already
  // picks Editor.
  model->Mode("EditorMode");
  root->DataContext(Platform::Runtime::Value(model));
  Show(root);
  auto group = VisualStateManager::GetVisualStateGroups(*root)[0];
  EXPECT_EQ(title->Opacity(), 0.1);
  // No pump follows: event, binding, trigger and state change all run within this call.
  model->Mode("ChooserMode");
  EXPECT_EQ(group->CurrentState()->Name(), "Chooser");
  EXPECT_EQ(title->Opacity(), 0.2);
  model->Mode("Other");
  EXPECT_EQ(group->CurrentState(), nullptr);
  EXPECT_EQ(title->Opacity(), 0.8);
}

TEST_F(VisualStateTest, TheFirstOfTwoActiveTriggersWinsAndGoToStateWaitsForTheTriggers) {
  auto root = Load(R"(
    <VisualStateGroup>
      <VisualState x:Name="Manual"><VisualState.Setters><Setter Target="Title.Opacity" Value="0.5"/></VisualState.Setters></VisualState>
      <VisualState x:Name="First">
        <VisualState.StateTriggers><local:TextTrigger x:Name="One" CurrentValue="a" TriggerValue="b"/></VisualState.StateTriggers>
        <VisualState.Setters><Setter Target="Title.Opacity" Value="0.1"/></VisualState.Setters>
      </VisualState>
      <VisualState x:Name="Second">
        <VisualState.StateTriggers><local:TextTrigger x:Name="Two" CurrentValue="a" TriggerValue="b"/></VisualState.StateTriggers>
        <VisualState.Setters><Setter Target="Title.Opacity" Value="0.2"/></VisualState.Setters>
      </VisualState>
    </VisualStateGroup>)");
  Show(root);
  auto one = XamlReader::GetPart<StateSamples::TextTrigger>(*root, "One");
  auto two = XamlReader::GetPart<StateSamples::TextTrigger>(*root, "Two");
  auto group = VisualStateManager::GetVisualStateGroups(*root)[0];
  // The texts a and b differ, so neither trigger is active until now; Second's becomes active
  // first.
  two->TriggerValue("a");
  EXPECT_EQ(group->CurrentState()->Name(), "Second");
  // Both are active now, and First wins by coming earlier in the markup although Second was
  // already current.
  one->TriggerValue("a");
  EXPECT_EQ(group->CurrentState()->Name(), "First");
  EXPECT_EQ(title->Opacity(), 0.1);
  // The call succeeds, but Manual is held back while a trigger is active; it takes over when the
  // last one goes off.
  EXPECT_TRUE(VisualStateManager::GoToState(root, "Manual", false));
  EXPECT_EQ(group->CurrentState()->Name(), "First");
  one->TriggerValue("b");
  two->TriggerValue("b");
  EXPECT_EQ(group->CurrentState()->Name(), "Manual");
  EXPECT_EQ(title->Opacity(), 0.5);
}

TEST_F(VisualStateTest, TheViewModeIsSetHeadlessAndACompactOverlayIsRefused) {
  auto view = ApplicationView::GetForCurrentView();
  EXPECT_EQ(view->ViewMode(), ApplicationViewMode::Default);
  EXPECT_FALSE(Await(view->TryEnterViewModeAsync(ApplicationViewMode::CompactOverlay)));
  EXPECT_EQ(view->ViewMode(), ApplicationViewMode::Default);
  EXPECT_TRUE(Await(view->TryEnterViewModeAsync(ApplicationViewMode::Default)));
  // Setting the mode directly takes effect where the request was refused, and a new lookup of the
  // view must show it too.
  view->SetViewMode(ApplicationViewMode::CompactOverlay);
  EXPECT_EQ(ApplicationView::GetForCurrentView()->ViewMode(), ApplicationViewMode::CompactOverlay);
}

}  // namespace
