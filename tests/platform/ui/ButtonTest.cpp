#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/net/Uri.h"
#include "platform/runtime/ICommand.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/core/Colors.h"
#include "platform/ui/controls/HyperlinkButton.h"
#include "platform/ui/window/Launcher.h"
#include "platform/ui/controls/RadioButton.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/layout/StackPanel.h"
#include "platform/ui/controls/StandardUICommand.h"
#include "platform/ui/controls/ToggleButton.h"
#include "platform/ui/controls/ToggleSwitch.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/TraceCapture.h"

using namespace Platform::UI;

namespace {

// A command whose availability a test can flip. Allow passes shared_from_this() as the event's
// sender, so an instance has to be owned by a shared_ptr before Allow is called.
class SwitchableCommand : public Platform::Runtime::Object, public Platform::Runtime::ICommand {
 public:
  bool CanExecute(const Platform::Runtime::Value&) override { return allowed; }
  // Reads the parameter as a string, so a button using this command needs a string
  // CommandParameter. The size of `runs` counts the executions.
  void Execute(const Platform::Runtime::Value& parameter) override { runs.push_back(parameter.As<std::string>()); }
  CanExecuteChangedEvent& CanExecuteChanged() override { return changed; }
  void Allow(bool value) {
    // Set before the event is raised, so a listener that calls CanExecute from its handler gets
    // the new answer.
    allowed = value;
    changed(shared_from_this(), {});
  }

  bool allowed = true;
  std::vector<std::string> runs;
  CanExecuteChangedEvent changed;
};

class ButtonTest : public Lumiva::Testing::UiTest {
 protected:
  // Shows `element` alone at 100×40 and returns its centre.
  Point ShowAlone(const std::shared_ptr<FrameworkElement>& element) {
    element->Width(100);
    element->Height(40);
    // The fixed point returned below relies on the element sitting in the corner: {50, 20} is half
    // of 100 × 40.
    element->HorizontalAlignment(HorizontalAlignment::Left);
    element->VerticalAlignment(VerticalAlignment::Top);
    // The theme's templates give controls their backgrounds; without one a control takes no hits.
    if (auto control = std::dynamic_pointer_cast<Control>(element))
      control->Background(std::make_shared<SolidColorBrush>(Colors::Gray()));
    Show(element);
    return {50, 20};
  }
  void PressKey(const std::shared_ptr<UIElement>& element, VirtualKey key) {
    // Keys go to the focused element, so the focus has to move before the key goes down.
    Input().SetFocusedElement(element, FocusState::Keyboard);
    Input().KeyDown(key);
    Input().KeyUp(key);
  }

  Lumiva::Testing::RestoreGlobalSlots slots;
};

// Tests for the empty optional first: reading its value would be undefined. An optional that holds
// false is not empty and gives "off".
std::string State(std::optional<bool> checked) { return !checked ? "null" : *checked ? "on" : "off"; }

TEST_F(ButtonTest, ToggleCyclesThroughItsStatesAndRaisesOneEventPerState) {
  struct Case {
    bool threeState;
    std::vector<std::string> states;
  };
  // One list serves as both the expected states and the expected events, since each tap has to
  // raise exactly the event of the state it reaches. Starting from off, two states give on, off,
  // on; three give on, null, off, on.
  for (const Case& c : {Case{false, {"on", "off", "on"}}, Case{true, {"on", "null", "off", "on"}}}) {
    auto toggle = std::make_shared<CheckBox>();
    toggle->IsThreeState(c.threeState);
    std::vector<std::string> events;
    toggle->Checked.add([&](const auto&, auto&) { events.push_back("on"); });
    toggle->Unchecked.add([&](const auto&, auto&) { events.push_back("off"); });
    toggle->Indeterminate.add([&](const auto&, auto&) { events.push_back("null"); });
    auto centre = ShowAlone(toggle);
    std::vector<std::string> states;
    for (std::size_t i = 0; i < c.states.size(); ++i) {
      // No time passes between the taps, and each one still has to move the state on.
      Tap(centre);
      states.push_back(State(toggle->IsChecked()));
    }
    EXPECT_EQ(states, c.states) << "three-state " << c.threeState;
    EXPECT_EQ(events, c.states) << "three-state " << c.threeState;
  }
}

TEST_F(ButtonTest, RadioButtonsOfOneNamedGroupExcludeEachOtherAcrossTrees) {
  auto shown = std::make_shared<RadioButton>();
  shown->GroupName("Fixed");
  auto elsewhere = std::make_shared<RadioButton>();
  elsewhere->GroupName("Fixed");
  // This tree is never shown, so the exclusion cannot depend on both buttons being in the window.
  auto otherTree = std::make_shared<StackPanel>();
  otherTree->Children().Append(elsewhere);
  auto otherGroup = std::make_shared<RadioButton>();
  otherGroup->GroupName("Other");
  otherGroup->IsChecked(true);

  // Checked first, so that the tap on `shown` has something to uncheck. `otherGroup` is checked as
  // well and has to survive, being in another group.
  elsewhere->IsChecked(true);
  Tap(ShowAlone(shown));
  EXPECT_EQ(shown->IsChecked(), true);
  EXPECT_EQ(elsewhere->IsChecked(), false);
  EXPECT_EQ(otherGroup->IsChecked(), true);

  Tap({50, 20});
  EXPECT_EQ(shown->IsChecked(), true) << "a click never unchecks a radio button";
  // The opposite direction: a value set in code on the unshown button unchecks the shown one.
  elsewhere->IsChecked(true);
  EXPECT_EQ(shown->IsChecked(), false);
}

TEST_F(ButtonTest, UnnamedRadioButtonsExcludeOnlyTheirUnnamedSiblings) {
  auto panel = std::make_shared<StackPanel>();
  std::vector<std::shared_ptr<RadioButton>> buttons;
  for (int i = 0; i < 3; ++i) buttons.push_back(std::make_shared<RadioButton>());
  auto named = std::make_shared<RadioButton>();
  named->GroupName("Apart");
  for (const auto& button : buttons) panel->Children().Append(button);
  panel->Children().Append(named);
  auto cousin = std::make_shared<RadioButton>();
  auto otherPanel = std::make_shared<StackPanel>();
  otherPanel->Children().Append(cousin);

  // Both are checked before the siblings and have to stay so: `named` shares the panel but has a
  // group name, `cousin` has no name but sits in another panel.
  named->IsChecked(true);
  cousin->IsChecked(true);
  buttons[0]->IsChecked(true);
  buttons[2]->IsChecked(true);
  EXPECT_EQ(buttons[0]->IsChecked(), false);
  EXPECT_EQ(buttons[1]->IsChecked(), false);
  EXPECT_EQ(buttons[2]->IsChecked(), true);
  EXPECT_EQ(named->IsChecked(), true);
  EXPECT_EQ(cousin->IsChecked(), true);
}

TEST_F(ButtonTest, ToggleSwitchTurnsOverOnTapAndSpace) {
  auto toggle = std::make_shared<ToggleSwitch>();
  int toggled = 0;
  toggle->Toggled.add([&](const auto&, auto&) { ++toggled; });
  Tap(ShowAlone(toggle));
  EXPECT_TRUE(toggle->IsOn());
  // Starts from on, so the key has to turn the switch off again; with the tap that makes two
  // Toggled events.
  PressKey(toggle, VirtualKey::Space);
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_EQ(toggled, 2);
}

TEST_F(ButtonTest, SliderCoercesIntoItsRangeAndReportsOnlyRealChanges) {
  auto slider = std::make_shared<Slider>();
  std::vector<std::pair<double, double>> changes;
  slider->ValueChanged.add([&](const auto&, RangeBaseValueChangedEventArgs& args) {
    changes.emplace_back(args.OldValue(), args.NewValue());
  });
  struct Step {
    const char* what;
    double value;
    double expected;
    // The running total of events since the slider was made, not the number for this step.
    std::size_t events;
  };
  // The rows run in order on one slider, each starting from the value the last one left. 250 is
  // coerced to 100 and raises the second event; 300 is coerced to 100 again, which is no change
  // and raises none. The last row would fail if NaN were stored, because NaN equals nothing,
  // itself included.
  const Step steps[] = {
      {"inside", 40, 40, 1},
      {"same again", 40, 40, 1},
      {"above", 250, 100, 2},
      {"above again", 300, 100, 2},
      {"below", -5, 0, 3},
      {"not a number", std::nan(""), 0, 3},
  };
  for (const Step& step : steps) {
    slider->Value(step.value);
    EXPECT_EQ(slider->Value(), step.expected) << step.what;
    EXPECT_EQ(changes.size(), step.events) << step.what;
  }
  // The event carries the coerced value 0, not the -5 that was asked for.
  EXPECT_EQ(changes.back(), std::make_pair(100.0, 0.0));

  slider->Value(80);
  slider->Maximum(50);
  EXPECT_EQ(slider->Value(), 50) << "a lower maximum moves the value";
  EXPECT_EQ(changes.back(), std::make_pair(80.0, 50.0));
}

TEST_F(ButtonTest, SliderFollowsDragsAndArrowKeysInSteps) {
  auto slider = std::make_shared<Slider>();
  // The pointer positions below lie between steps and go to the nearest multiple of 10: x = 24
  // gives 20 and x = 76 gives 80.
  slider->StepFrequency(10);
  ShowAlone(slider);
  Press({24, 20});
  EXPECT_EQ(slider->Value(), 20);
  Move({76, 20});
  EXPECT_EQ(slider->Value(), 80);
  // Far outside the 100 wide slider, which still follows because the drag lasts until the release.
  Move({400, 20});
  EXPECT_EQ(slider->Value(), 100) << "dragging past the end stops at the maximum";
  Release({400, 20});
  PressKey(slider, VirtualKey::Left);
  EXPECT_EQ(slider->Value(), 90);
  PressKey(slider, VirtualKey::Up);
  // The first Up goes from 90 to 100; the second finds the value at the maximum and leaves it
  // there.
  PressKey(slider, VirtualKey::Up);
  EXPECT_EQ(slider->Value(), 100);
}

TEST_F(ButtonTest, ButtonClicksOnTapEnterAndSpaceOnlyWhileItsCommandCanExecute) {
  auto button = std::make_shared<Button>();
  auto command = std::make_shared<SwitchableCommand>();
  button->Command(command);
  button->CommandParameter(std::string("p"));
  int clicks = 0;
  button->Click.add([&](const auto&, auto&) { ++clicks; });
  auto centre = ShowAlone(button);

  Tap(centre);
  PressKey(button, VirtualKey::Enter);
  PressKey(button, VirtualKey::Space);
  // A key that does not click: the count stays at three, one each for the tap, Enter and Space.
  PressKey(button, VirtualKey::A);
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(command->runs, (std::vector<std::string>{"p", "p", "p"}));

  // Nothing is set on the button itself; it has to learn of the refusal from its command.
  command->Allow(false);
  EXPECT_FALSE(button->CanClick());
  Tap(centre);
  // Sent without PressKey, so the focus is not moved to the button again while it cannot be
  // clicked.
  Input().KeyDown(VirtualKey::Enter);
  Input().KeyUp(VirtualKey::Enter);
  EXPECT_EQ(clicks, 3);

  command->Allow(true);
  Tap(centre);
  EXPECT_EQ(clicks, 4);
  // Four runs for four clicks: the attempts made while the command refused left no run behind.
  EXPECT_EQ(command->runs.size(), 4u);
}

TEST_F(ButtonTest, StandardCommandRaisesExecuteRequestedWithTheParameter) {
  auto command = std::make_shared<StandardUICommand>();
  std::vector<std::string> requested;
  // The command has no action of its own here; executing it raises this event with the button's
  // parameter.
  command->ExecuteRequested.add([&](const auto&, const ExecuteRequestedEventArgs& args) {
    requested.push_back(args.Parameter().As<std::string>());
  });
  auto button = std::make_shared<Button>();
  button->Command(command);
  button->CommandParameter(std::string("delete"));
  Tap(ShowAlone(button));
  EXPECT_EQ(requested, std::vector<std::string>{"delete"});
}

TEST_F(ButtonTest, HyperlinkLaunchesOnlyWebAndMailAddresses) {
  auto launcher = std::make_shared<Lumiva::Testing::RecordingLauncher>();
  Launcher::Install(launcher);
  auto link = std::make_shared<HyperlinkButton>();
  auto centre = ShowAlone(link);
  struct Case {
    const char* address;
    bool launched;
  };
  // The web and mail schemes are launched. A file, a script, a package resource and an address
  // without a scheme are each refused with one trace line.
  const Case cases[] = {
      {"https://example.com/help?x=1", true}, {"http://example.com/", true}, {"mailto:someone@example.com", true},
      {"file:///etc/passwd", false},          {"javascript:x", false},        {"help/index.html", false},
      {"ms-appx:///Views/A.xaml", false},
  };
  for (const Case& c : cases) {
    launcher->launched.clear();
    // Made anew for each row and before the address is set, so it holds the lines of this row
    // alone.
    Lumiva::Testing::TraceCapture trace;
    link->NavigateUri(c.address);
    Tap(centre);
    EXPECT_EQ(launcher->launched.size(), c.launched ? 1u : 0u) << c.address;
    EXPECT_EQ(trace.Lines().size(), c.launched ? 0u : 1u) << c.address;
    // Comes after the two counts, because this direct call can itself launch or write a trace
    // line.
    EXPECT_EQ(Await(Launcher::LaunchUriAsync(c.address)), c.launched) << c.address;
  }
}

TEST_F(ButtonTest, LaunchingWithoutALauncherGivesFalse) {
  // With no launcher installed, a launch gives false and one trace line, even for an address of a
  // permitted scheme.
  Launcher::Install(nullptr);
  Lumiva::Testing::TraceCapture trace;
  EXPECT_FALSE(Await(Launcher::LaunchUriAsync("https://example.com/")));
  EXPECT_EQ(trace.Lines().size(), 1u);
}

}  // namespace
