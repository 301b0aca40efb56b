/*
 * Drives storyboards with a hand-advanced clock and checks the property values they produce, the
 * events they raise and the states they pass through. Fade builds one double animation bound to a
 * target and a property path, Board wraps it in a storyboard and counts completions, and Begin
 * resolves the targets and starts the run. AdvanceTime then moves the animations, except in a
 * shown window paced by its display, where RenderFrame does. A stopped or finished animation can
 * hold its value over the local one, so several tests set a local value first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <string>

#include "platform/ui/animation/CircleEase.h"
#include "platform/ui/media/CompositeTransform.h"
#include "platform/ui/animation/DoubleAnimation.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/markup/ResourceDictionary.h"
#include "platform/ui/animation/Storyboard.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/UserControl.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/support/AppFolders.h"
#include "tests/support/TempDirectory.h"

namespace AnimationSamples {

// A view whose markup connects a storyboard's completion to its code.
class BannerView : public Platform::UI::UserControl {
 public:
  int completions = 0;
  void OnFaded(const std::shared_ptr<Platform::Runtime::Object>&, const Platform::Runtime::EventArgs&) { ++completions; }
};

}  // namespace AnimationSamples

PLATFORM_TYPE(AnimationSamples::BannerView) {
  type.Base<Platform::UI::UserControl>();
  // Markup finds the handler by this registered name, so it must match Completed="OnFaded" in the
  // XAML the last test writes.
  type.Method("OnFaded", &AnimationSamples::BannerView::OnFaded);
}

namespace {

using namespace Platform::UI;
using namespace std::chrono_literals;
using Platform::Threading::Milliseconds;

class AnimationTest : public Lumiva::Testing::UiTest {
 protected:
  // Nothing starts here: the target and path are only attached, and are resolved when the
  // storyboard begins. An empty from means the animation starts at the value the property shows at
  // that moment.
  std::shared_ptr<DoubleAnimation> Fade(std::shared_ptr<DependencyObject> target, std::optional<double> from,
                                        std::optional<double> to, Milliseconds duration = 200ms,
                                        std::string path = "Opacity") {
    auto animation = std::make_shared<DoubleAnimation>();
    animation->From(from);
    animation->To(to);
    animation->Duration(Duration(duration));
    Storyboard::SetTarget(*animation, target);
    Storyboard::SetTargetProperty(*animation, std::move(path));
    return animation;
  }
  std::shared_ptr<Storyboard> Board(std::shared_ptr<Timeline> child) {
    auto storyboard = std::make_shared<Storyboard>();
    storyboard->Children().push_back(std::move(child));
    // Captures a raw pointer because a shared one, kept in the storyboard's own event, would form
    // a cycle and keep it alive for good. By the time Completed is raised the state must already
    // be final: Stopped under FillBehavior::Stop, otherwise Filling.
    storyboard->Completed.add([this, storyboard = storyboard.get()](const auto&, const auto&) {
      ++completed;
      EXPECT_EQ(storyboard->GetCurrentState(), storyboard->FillBehavior() == FillBehavior::Stop ? ClockState::Stopped
                                                                                                 : ClockState::Filling);
    });
    return storyboard;
  }

  int completed = 0;
};

TEST_F(AnimationTest, AnOpacityFadeFollowsTheClockAndCompletesOnceAfterItsLastValue) {
  auto box = Box(10, 10);
  auto storyboard = Board(Fade(box, 0.0, 1.0));
  double valueAtCompletion = -1;
  storyboard->Completed.add([&](const auto&, const auto&) { valueAtCompletion = box->Opacity(); });

  storyboard->Begin();
  EXPECT_EQ(box->Opacity(), 0.0);
  EXPECT_EQ(storyboard->GetCurrentState(), ClockState::Active);
  dispatcher->AdvanceTime(100ms);
  EXPECT_DOUBLE_EQ(box->Opacity(), 0.5);
  dispatcher->AdvanceTime(99ms);
  // 199 of 200 ms gives 0.995; the end value and Completed may come only with the last
  // millisecond.
  EXPECT_LT(box->Opacity(), 1.0);
  EXPECT_EQ(completed, 0);
  dispatcher->AdvanceTime(1ms);
  EXPECT_EQ(box->Opacity(), 1.0);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(valueAtCompletion, 1.0);
  EXPECT_EQ(storyboard->GetCurrentState(), ClockState::Filling);
  dispatcher->AdvanceTime(1000ms);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(box->ReadLocalValue(UIElement::OpacityProperty()), std::nullopt);
}

TEST_F(AnimationTest, CompletedNeverComesInsideBeginEvenForAZeroDuration) {
  auto box = Box();
  auto storyboard = Board(Fade(box, 1.0, 0.25, 0ms));
  storyboard->Begin();
  // The end value applies within Begin, but Completed waits for the dispatcher, so a caller is not
  // re-entered from its own Begin call.
  EXPECT_EQ(box->Opacity(), 0.25);
  EXPECT_EQ(completed, 0);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(completed, 1);
}

TEST_F(AnimationTest, CircleEaseGivesItsCurveInEachMode) {
  struct Row {
    EasingMode mode;
    double at25, at50, at75;
  };
  // EaseIn is 1 - sqrt(1 - t * t), so 0.5 gives 1 - sqrt(0.75) = 0.1339746. EaseOut mirrors it, 1
  // - EaseIn(1 - t), giving 0.8660254 there. EaseInOut runs EaseIn at half size and then its
  // mirror: at 0.25 it is EaseIn(0.5) / 2 = 0.0669873, and at 0.75 it is 1 minus that.
  const Row rows[] = {
      {EasingMode::EaseIn, 0.0317542, 0.1339746, 0.3385622},
      {EasingMode::EaseOut, 0.6614378, 0.8660254, 0.9682458},
      {EasingMode::EaseInOut, 0.0669873, 0.5, 0.9330127},
  };
  CircleEase ease;
  for (const auto& row : rows) {
    ease.EasingMode(row.mode);
    EXPECT_NEAR(ease.Ease(0.25), row.at25, 1e-7) << static_cast<int>(row.mode);
    EXPECT_NEAR(ease.Ease(0.5), row.at50, 1e-7) << static_cast<int>(row.mode);
    EXPECT_NEAR(ease.Ease(0.75), row.at75, 1e-7) << static_cast<int>(row.mode);
    EXPECT_NEAR(ease.Ease(0), 0, 1e-12);
    EXPECT_NEAR(ease.Ease(1), 1, 1e-12);
  }
}

TEST_F(AnimationTest, AnEasedAnimationPassesItsProgressThroughTheEasing) {
  auto box = Box();
  auto animation = Fade(box, 0.0, 100.0, 200ms, "Width");
  auto ease = std::make_shared<CircleEase>();
  ease->EasingMode(EasingMode::EaseOut);
  animation->EasingFunction(ease);
  auto storyboard = Board(animation);
  storyboard->Begin();
  dispatcher->AdvanceTime(100ms);
  // Half of the 200 ms gives progress 0.5, which EaseOut turns into 0.8660254 of the way from 0 to
  // 100.
  EXPECT_NEAR(box->Width(), 86.60254, 1e-5);
  dispatcher->AdvanceTime(100ms);
  EXPECT_EQ(box->Width(), 100.0);
}

TEST_F(AnimationTest, EachPathFormReachesItsProperty) {
  struct Row {
    const char* path;
    double (*read)(Border&);
  };
  // A property can be named bare or with its owner type in parentheses, and a dot steps into the
  // object the previous part holds.
  const Row rows[] = {
      {"Opacity", [](Border& b) { return b.Opacity(); }},
      {"(UIElement.Opacity)", [](Border& b) { return b.Opacity(); }},
      {"Width", [](Border& b) { return b.Width(); }},
      {"(FrameworkElement.Width)", [](Border& b) { return b.Width(); }},
      {"(UIElement.RenderTransform).(CompositeTransform.TranslateX)",
       [](Border& b) { return std::dynamic_pointer_cast<CompositeTransform>(b.RenderTransform())->TranslateX(); }},
      {"(UIElement.RenderTransform).(CompositeTransform.TranslateY)",
       [](Border& b) { return std::dynamic_pointer_cast<CompositeTransform>(b.RenderTransform())->TranslateY(); }},
      {"RenderTransform.ScaleX",
       [](Border& b) { return std::dynamic_pointer_cast<CompositeTransform>(b.RenderTransform())->ScaleX(); }},
      {"(UIElement.RenderTransform).(CompositeTransform.Rotation)",
       [](Border& b) { return std::dynamic_pointer_cast<CompositeTransform>(b.RenderTransform())->Rotation(); }},
  };
  for (const auto& row : rows) {
    auto box = Box();
    // Some paths step through RenderTransform, so the transform has to be there before Begin; a
    // missing one makes Begin fail, as the next test shows.
    box->RenderTransform(std::make_shared<CompositeTransform>());
    auto storyboard = Board(Fade(box, 0.0, 0.75, 100ms, row.path));
    storyboard->Begin();
    dispatcher->AdvanceTime(100ms);
    EXPECT_EQ(row.read(*box), 0.75) << row.path;
  }
}

TEST_F(AnimationTest, ABadTargetFailsBeginWithItsNameAndChangesNothing) {
  struct Row {
    const char* path;
    bool transform;
    const char* named;
  };
  // The rows cover a misspelt property, with and without its owner, an unknown owner type, a
  // missing transform, a property whose value is not a double, and an unclosed parenthesis.
  const Row rows[] = {
      {"Opacit", true, "Opacit"},
      {"(UIElement.Opacit)", true, "(UIElement.Opacit)"},
      {"(Nowhere.Opacity)", true, "Nowhere"},
      {"(UIElement.RenderTransform).(CompositeTransform.TranslateX)", false, "RenderTransform"},
      {"Visibility", true, "Visibility"},
      {"(UIElement.Opacity", true, "(UIElement.Opacity"},
  };
  for (const auto& row : rows) {
    auto box = Box();
    box->Opacity(0.5);
    if (row.transform) box->RenderTransform(std::make_shared<CompositeTransform>());
    auto good = Fade(box, 0.0, 1.0);
    auto storyboard = Board(good);
    // The valid fade stands first: were it applied before the bad path is found, the opacity would
    // read 0.0 and not 0.5. Begin therefore has to resolve every child before it changes anything.
    storyboard->Children().push_back(Fade(box, 0.0, 1.0, 200ms, row.path));
    try {
      storyboard->Begin();
      ADD_FAILURE() << row.path << " began";
    } catch (const Platform::Runtime::InvalidOperationException& error) {
      EXPECT_NE(std::string(error.what()).find(row.named), std::string::npos) << error.what();
    }
    EXPECT_EQ(storyboard->GetCurrentState(), ClockState::Stopped);
    EXPECT_EQ(box->Opacity(), 0.5) << row.path;
  }
}

TEST_F(AnimationTest, ATargetByNameIsLookedUpInTheStoryboardsScopeAndAnObjectWinsOverIt) {
  auto root = std::dynamic_pointer_cast<Grid>(XamlReader::LoadText(
      R"xml(<Grid xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation" xmlns:x="http://schemas.microsoft.com/winfx/2006/xaml">
  <Grid.Resources>
    <Storyboard x:Name="Show">
      <DoubleAnimation Storyboard.TargetName="Panel" Storyboard.TargetProperty="(UIElement.Opacity)" From="0" To="1" Duration="0:0:0.2">
        <DoubleAnimation.EasingFunction><CircleEase EasingMode="EaseInOut"/></DoubleAnimation.EasingFunction>
      </DoubleAnimation>
    </Storyboard>
    <Storyboard x:Key="Lost"><DoubleAnimation Storyboard.TargetName="Missing" Storyboard.TargetProperty="Opacity" To="1"/></Storyboard>
  </Grid.Resources>
  <Border x:Name="Panel" Opacity="0.3"/>
  <Border x:Name="Other"/>
</Grid>)xml",
      "ms-appx:///Views/Anim.xaml", XamlReader::Scope::Application));
  ASSERT_TRUE(root);
  auto storyboard = root->Resources()->TryLookup("Show")->As<std::shared_ptr<Storyboard>>();
  auto panel = XamlReader::GetPart<Border>(*root, "Panel");
  auto other = XamlReader::GetPart<Border>(*root, "Other");
  auto animation = std::dynamic_pointer_cast<DoubleAnimation>(storyboard->Children().at(0));
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->Duration(), Duration(200ms));
  ASSERT_TRUE(animation->EasingFunction());
  EXPECT_EQ(animation->EasingFunction()->EasingMode(), EasingMode::EaseInOut);

  storyboard->Begin();
  dispatcher->AdvanceTime(100ms);
  EXPECT_DOUBLE_EQ(panel->Opacity(), 0.5);
  dispatcher->AdvanceTime(100ms);
  EXPECT_EQ(panel->Opacity(), 1.0);

  // The animation now has both a target object and TargetName="Panel"; the object wins, so other
  // jumps to the From value while panel keeps the 1.0 held from the first run.
  Storyboard::SetTarget(*animation, other);
  other->Opacity(0.9);
  storyboard->Begin();
  EXPECT_EQ(other->Opacity(), 0.0);
  EXPECT_EQ(panel->Opacity(), 1.0);

  auto lost = root->Resources()->TryLookup("Lost")->As<std::shared_ptr<Storyboard>>();
  try {
    // The missing name did not stop the markup from loading; it is looked up at Begin, and the
    // error quotes it.
    lost->Begin();
    ADD_FAILURE() << "began without its target";
  } catch (const Platform::Runtime::InvalidOperationException& error) {
    EXPECT_NE(std::string(error.what()).find("'Missing'"), std::string::npos) << error.what();
  }
}

TEST_F(AnimationTest, StopKeepsTheValueReachedRaisesNoCompletedAndGivesWayToALaterLocalValue) {
  auto box = Box();
  box->Opacity(0.9);
  auto storyboard = Board(Fade(box, 0.0, 1.0));
  int stopped = 0;
  storyboard->Stopped.add([&](const auto&, const auto&) { ++stopped; });
  storyboard->Begin();
  box->Opacity(0.8);  // hidden while the animation runs
  dispatcher->AdvanceTime(100ms);
  EXPECT_DOUBLE_EQ(box->Opacity(), 0.5);
  storyboard->Stop();
  EXPECT_EQ(storyboard->GetCurrentState(), ClockState::Stopped);
  EXPECT_EQ(stopped, 1);
  // The value reached at Stop stays, and not the 0.8 set meanwhile; the later set of 0.25 is what
  // replaces it.
  dispatcher->AdvanceTime(500ms);
  EXPECT_DOUBLE_EQ(box->Opacity(), 0.5);
  EXPECT_EQ(completed, 0);
  box->Opacity(0.25);
  EXPECT_EQ(box->Opacity(), 0.25);

  // Clearing the local value also lets go of a held one: the default shows.
  storyboard->Begin();
  dispatcher->AdvanceTime(100ms);
  storyboard->Stop();
  box->ClearValue(UIElement::OpacityProperty());
  EXPECT_EQ(box->Opacity(), 1.0);
}

TEST_F(AnimationTest, AHeldEndValueGivesWayToALocalValueOrANewAnimationAndFillStopRemovesIt) {
  auto box = Box();
  box->Opacity(0.9);
  auto first = Board(Fade(box, 0.0, 0.4));
  first->Begin();
  dispatcher->AdvanceTime(200ms);
  EXPECT_EQ(box->Opacity(), 0.4);
  // Takes over while first still holds 0.4, and without a From it runs from there to 0.0, so 50 of
  // 100 ms gives 0.2.
  auto second = Board(Fade(box, std::nullopt, 0.0, 100ms));
  second->Begin();
  EXPECT_EQ(box->Opacity(), 0.4);  // from the value it shows
  dispatcher->AdvanceTime(50ms);
  EXPECT_NEAR(box->Opacity(), 0.2, 1e-9);
  first->RemoveAnimatedValues();  // the old storyboard no longer owns the value
  EXPECT_NEAR(box->Opacity(), 0.2, 1e-9);
  dispatcher->AdvanceTime(50ms);
  box->Opacity(0.7);
  EXPECT_EQ(box->Opacity(), 0.7);

  auto once = Board(Fade(box, 0.0, 0.1));
  // With FillBehavior::Stop nothing is held at the end, so the local 0.7 shows again and not 0.1.
  once->FillBehavior(FillBehavior::Stop);
  once->Begin();
  dispatcher->AdvanceTime(200ms);
  EXPECT_EQ(once->GetCurrentState(), ClockState::Stopped);
  EXPECT_EQ(box->Opacity(), 0.7);
  // One completion each for first, second and once; being replaced did not raise another for
  // first.
  EXPECT_EQ(completed, 3);
}

TEST_F(AnimationTest, BeginOnAnActiveStoryboardStartsItAgain) {
  auto box = Box();
  auto storyboard = Board(Fade(box, 0.0, 1.0));
  storyboard->Begin();
  dispatcher->AdvanceTime(150ms);
  // Restarts from zero, without raising Completed for the run cut short. Had the old start been
  // kept, the next 100 ms would pass the 200 ms end (150 + 100) and not read 0.5.
  storyboard->Begin();
  EXPECT_EQ(box->Opacity(), 0.0);
  dispatcher->AdvanceTime(100ms);
  EXPECT_DOUBLE_EQ(box->Opacity(), 0.5);
  EXPECT_EQ(completed, 0);
  dispatcher->AdvanceTime(100ms);
  EXPECT_EQ(box->Opacity(), 1.0);
  EXPECT_EQ(completed, 1);
}

TEST_F(AnimationTest, ASpinnerThatRepeatsForeverLeavesTheDispatcherIdle) {
  auto box = Box();
  box->RenderTransform(std::make_shared<CompositeTransform>());
  auto spin = Fade(box, 0.0, 360.0, 1000ms, "(UIElement.RenderTransform).(CompositeTransform.Rotation)");
  spin->RepeatBehavior(RepeatBehavior::Forever());
  auto storyboard = Board(spin);
  storyboard->Begin();
  dispatcher->RunUntilIdle();
  auto rotation = [&] { return std::dynamic_pointer_cast<CompositeTransform>(box->RenderTransform())->Rotation(); };
  // 2250 ms is two full turns and a quarter, and 0.25 * 360 = 90.
  dispatcher->AdvanceTime(2250ms);
  EXPECT_DOUBLE_EQ(rotation(), 90.0);
  // The next tick waits on the clock and is not queued as ready work, otherwise RunUntilIdle would
  // not come to rest with an endless animation.
  EXPECT_EQ(dispatcher->RunUntilIdle(), 0u);
  EXPECT_EQ(storyboard->GetCurrentState(), ClockState::Active);
  storyboard->Stop();
  dispatcher->AdvanceTime(1000ms);
  EXPECT_DOUBLE_EQ(rotation(), 90.0);
  EXPECT_EQ(completed, 0);
}

TEST_F(AnimationTest, AShownWindowPacedByItsDisplayGivesTheStoryboardsTheirFrames) {
  std::vector<bool> wanted;
  window->FramesWantedChanged.add([&](const auto&, const auto&) { wanted.push_back(window->FramesWanted()); });
  window->PaceFramesExternally();
  auto box = Box(10, 10);
  // Not shown yet: no frames come, and the timer keeps the storyboards going.
  auto early = Board(Fade(box, 0.0, 1.0));
  early->Begin();
  dispatcher->AdvanceTime(100ms);
  EXPECT_DOUBLE_EQ(box->Opacity(), 0.5);
  EXPECT_FALSE(window->FramesWanted());

  window->Activate();
  EXPECT_EQ(wanted, (std::vector<bool>{true}));
  // The clock alone moves nothing now: each frame of the display does.
  dispatcher->AdvanceTime(50ms);
  EXPECT_DOUBLE_EQ(box->Opacity(), 0.5);
  // The frame reads the clock: 150 of 200 ms have passed since Begin, hence 0.75. The time spent
  // without frames is not lost.
  window->RenderFrame();
  EXPECT_DOUBLE_EQ(box->Opacity(), 0.75);
  dispatcher->AdvanceTime(70ms);
  window->RenderFrame();
  EXPECT_EQ(box->Opacity(), 1.0);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(wanted, (std::vector<bool>{true, false}));

  // A closed window's frames are over: the timer takes the storyboards back.
  auto late = Board(Fade(box, 1.0, 0.0));
  late->Begin();
  EXPECT_EQ(wanted, (std::vector<bool>{true, false, true}));
  window->Close();
  EXPECT_EQ(wanted, (std::vector<bool>{true, false, true, false}));
  // With the window closed, the clock drives the fade again without RenderFrame: 100 of 200 ms
  // gives 0.5.
  dispatcher->AdvanceTime(100ms);
  EXPECT_DOUBLE_EQ(box->Opacity(), 0.5);
}

TEST_F(AnimationTest, AnEndlessStoryboardOfWhatIsNotDrawnLetsAPacedWindowRest) {
  auto spinner = Box(20, 20);
  spinner->RenderTransform(std::make_shared<CompositeTransform>());
  spinner->Visibility(Visibility::Collapsed);
  Show(spinner);
  window->PaceFramesExternally();
  window->Activate();
  // What a host does with each frame's damage.
  auto frame = [&] {
    dispatcher->AdvanceTime(100ms);
    window->RenderFrame();
    window->TakeDamage();
  };
  // Drops the damage left from showing the window, so that it cannot be mistaken for damage the
  // storyboard causes.
  window->TakeDamage();
  auto spin = Fade(spinner, 0.0, 360.0, 1000ms, "(UIElement.RenderTransform).(CompositeTransform.Rotation)");
  spin->RepeatBehavior(RepeatBehavior::Forever());
  auto storyboard = Board(spin);
  storyboard->Begin();
  dispatcher->RunUntilIdle();
  EXPECT_TRUE(window->FramesWanted()) << "a storyboard that begins gets a frame to find out";
  // Turns the spinner to 36 degrees, but as it is collapsed nothing needs drawing and the frames
  // stop.
  frame();
  EXPECT_FALSE(window->FramesWanted()) << "it turned what is not drawn";

  // Shown, it is drawn: the damage wakes the frames, and they keep it turning.
  spinner->Visibility(Visibility::Visible);
  dispatcher->RunUntilIdle();
  EXPECT_TRUE(window->FramesWanted());
  auto rotation = [&] { return std::dynamic_pointer_cast<CompositeTransform>(spinner->RenderTransform())->Rotation(); };
  // 100 ms is 36 degrees. The hidden frame took the first 100 ms, so these stand at 200, 300 and
  // 400 ms after Begin.
  for (double expected : {72.0, 108.0, 144.0}) {
    frame();
    EXPECT_DOUBLE_EQ(rotation(), expected);
    EXPECT_TRUE(window->FramesWanted());
  }

  // Hidden again it rests; a storyboard that ends keeps the frames, for it must end on time.
  spinner->Visibility(Visibility::Collapsed);
  dispatcher->RunUntilIdle();
  frame();
  frame();
  EXPECT_FALSE(window->FramesWanted());
  // 150 ms ends between two 100 ms frames: after the first the fade is still running, so frames
  // stay wanted although the target is hidden, and the second finishes it.
  auto fade = Board(Fade(spinner, 1.0, 0.0, 150ms));
  fade->Begin();
  EXPECT_TRUE(window->FramesWanted());
  frame();
  EXPECT_TRUE(window->FramesWanted());
  frame();
  dispatcher->RunUntilIdle();
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(window->FramesWanted());
}

TEST_F(AnimationTest, RepeatsReversalsAndBeginTimesShapeTheRun) {
  struct Row {
    const char* name;
    bool autoReverse;
    double repeat;
    Milliseconds beginTime;
    std::vector<std::pair<Milliseconds, double>> samples;  // time since Begin, width
    Milliseconds completesAt;
  };
  // One pass is 200 ms from width 0 to 100. Reversing adds a second 200 ms back to 0, two repeats
  // end at 400 ms, and half a repeat ends at 100 ms with width 50. The late row shows the local
  // width 7 until its begin time of 100 ms, and then reaches 50 at 200 ms.
  const Row rows[] = {
      {"reverse", true, 1, 0ms, {{100ms, 50}, {200ms, 100}, {300ms, 50}, {400ms, 0}}, 400ms},
      {"twice", false, 2, 0ms, {{100ms, 50}, {200ms, 100}, {300ms, 50}, {400ms, 100}}, 400ms},
      {"half", false, 0.5, 0ms, {{50ms, 25}, {100ms, 50}}, 100ms},
      {"late", false, 1, 100ms, {{50ms, 7}, {200ms, 50}, {300ms, 100}}, 300ms},
  };
  for (const auto& row : rows) {
    auto box = Box();
    box->Width(7);
    auto animation = Fade(box, 0.0, 100.0, 200ms, "Width");
    animation->AutoReverse(row.autoReverse);
    animation->RepeatBehavior(RepeatBehavior(row.repeat));
    animation->BeginTime(row.beginTime);
    completed = 0;
    auto storyboard = Board(animation);
    auto start = clock->Now();
    storyboard->Begin();
    for (const auto& [at, width] : row.samples) {
      // Samples count from Begin, so only the part not yet elapsed is added: from 100 to 200 ms
      // advances 100 ms.
      dispatcher->AdvanceTime(start + at - clock->Now());
      EXPECT_NEAR(box->Width(), width, 1e-9) << row.name << " at " << at.count();
    }
    dispatcher->AdvanceTime(start + row.completesAt - clock->Now());
    EXPECT_EQ(completed, 1) << row.name;
  }
}

TEST_F(AnimationTest, DurationsAndRepeatsReadFromMarkupText) {
  EXPECT_EQ(Duration::Parse("0:0:0.2"), Duration(200ms));
  EXPECT_EQ(Duration::Parse("0:1:2.5"), Duration(62500ms));
  EXPECT_EQ(Duration::Parse("Forever"), Duration::Forever());
  EXPECT_EQ(Duration::Parse("Automatic"), Duration::Automatic());
  EXPECT_EQ(RepeatBehavior::Parse("3x"), RepeatBehavior(3));
  EXPECT_EQ(RepeatBehavior::Parse("Forever"), RepeatBehavior::Forever());
  // Refused are empty text, an unknown word, a negative part, a fourth part and trailing
  // characters.
  for (const char* bad : {"", "abc", "0:0:-1", "1:2:3:4", "0:0:0.2s"})
    EXPECT_THROW(Duration::Parse(bad), Platform::Runtime::FormatException) << bad;
  for (const char* bad : {"3", "x", "-1x"}) EXPECT_THROW(RepeatBehavior::Parse(bad), Platform::Runtime::FormatException) << bad;
}

TEST_F(AnimationTest, MarkupConnectsAStoryboardsCompletionToItsCodeBehind) {
  Lumiva::Testing::TempDirectory package;
  Lumiva::Testing::AppFolders folders;
  folders.SetEnvironment("LUMIVA_PACKAGE_DIR", package.Path().string());
  std::filesystem::create_directories(package.Path() / "Views");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read.
  std::ofstream(package.Path() / "Views" / "Banner.xaml") << R"xml(<UserControl x:Class="AnimationSamples.BannerView"
    xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation" xmlns:x="http://schemas.microsoft.com/winfx/2006/xaml">
  <UserControl.Resources>
    <Storyboard x:Name="Fade" Completed="OnFaded">
      <DoubleAnimation Storyboard.TargetName="Front" Storyboard.TargetProperty="Opacity" From="1" To="0" Duration="0:0:0.3"/>
    </Storyboard>
  </UserControl.Resources>
  <Border x:Name="Front"/>
</UserControl>)xml";
  auto view = std::make_shared<AnimationSamples::BannerView>();
  // Loads into the existing view, so OnFaded is called on this very object and its counter can be
  // read afterwards.
  XamlReader::LoadComponent(*view, "ms-appx:///Views/Banner.xaml");
  auto fade = XamlReader::GetPart<Storyboard>(*view, "Fade");
  fade->Begin();
  dispatcher->AdvanceTime(300ms);
  EXPECT_EQ(view->completions, 1);
  EXPECT_EQ(XamlReader::GetPart<Border>(*view, "Front")->Opacity(), 0.0);
}

}  // namespace
