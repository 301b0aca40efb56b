/*
 * Checks hit testing, gestures, pointer capture, manipulations, key routing and focus. Each of the
 * three fixtures shows a small tree at known coordinates, sends synthetic input to it and lets
 * handlers append short strings to a log. The tests compare whole logs, so the order of events and
 * the absence of others are checked along with their occurrence. Input is delivered at once and
 * needs no pumping; the dispatcher is run after changes that need layout, and its clock is
 * advanced where a gesture depends on time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/layout/Canvas.h"
#include "platform/ui/core/Colors.h"
#include "platform/ui/core/ContentControl.h"
#include "platform/ui/input/FocusManager.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/input/KeyRoutedEventArgs.h"
#include "platform/ui/input/LosingFocusEventArgs.h"
#include "platform/ui/input/ManipulationEventArgs.h"
#include "platform/ui/input/PointerRoutedEventArgs.h"
#include "platform/ui/shapes/RectangleGeometry.h"
#include "platform/ui/media/RotateTransform.h"
#include "platform/ui/input/TappedRoutedEventArgs.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "tests/platform/ui/UiTest.h"

using namespace Platform::UI;

namespace {

// Aligned to the left and top, an element's margin acts as its coordinates, so children of one
// Grid can overlap at chosen places. The same pointer comes back with its own type, which lets a
// member be built and placed in one expression.
template <class E>
std::shared_ptr<E> Placed(std::shared_ptr<E> element, double left, double top) {
  element->HorizontalAlignment(HorizontalAlignment::Left);
  element->VerticalAlignment(VerticalAlignment::Top);
  element->Margin({left, top, 0, 0});
  return element;
}

class InputTest : public Lumiva::Testing::UiTest {
 protected:
  // A transparent root holding, bottom to top: back (0,0 200×200), front (50,50 100×100), an outline
  // without background (60,60 20×20), and a ghost that is not hit-test visible (75,75 100×100).
  void SetUp() override {
    UiTest::SetUp();
    root = std::make_shared<Grid>();
    back = Placed(Box(200, 200), 0, 0);
    front = Placed(Box(100, 100), 50, 50);
    outline = Placed(std::make_shared<Grid>(), 60, 60);
    outline->Width(20);
    outline->Height(20);
    ghost = Placed(Box(100, 100), 75, 75);
    ghost->IsHitTestVisible(false);
    // The explicit vector type is needed because the members are pointers to different classes.
    // The order of appending is the stacking order, the last one on top.
    for (const std::shared_ptr<UIElement>& child : std::vector<std::shared_ptr<UIElement>>{back, front, outline, ghost})
      root->Children().Append(child);
    Show(root);
  }

  // Records the named events of `element` into `log` as "<event> <element>".
  void Record(const std::shared_ptr<FrameworkElement>& element, const std::string& name) {
    // Each handler holds its own copy of `note`, which in turn holds a copy of the name, so
    // nothing refers to Record's arguments once it has returned.
    auto note = [this, name](const std::string& event) { log.push_back(event + " " + name); };
    element->Tapped.add([note](const auto&, TappedRoutedEventArgs&) { note("tapped"); });
    element->DoubleTapped.add([note](const auto&, DoubleTappedRoutedEventArgs&) { note("double"); });
    element->RightTapped.add([note](const auto&, RightTappedRoutedEventArgs&) { note("right"); });
    element->PointerEntered.add([note](const auto&, PointerRoutedEventArgs&) { note("entered"); });
    element->PointerExited.add([note](const auto&, PointerRoutedEventArgs&) { note("exited"); });
  }

  std::shared_ptr<Grid> root;
  std::shared_ptr<Border> back, front, ghost;
  std::shared_ptr<Grid> outline;
  std::vector<std::string> log;
};

TEST_F(InputTest, HitQueryListsEveryElementAtAPointTopmostFirst) {
  auto at = [&](Point point, bool all) { return VisualTreeHelper::FindElementsInHostCoordinates(point, root, all); };
  using List = std::vector<std::shared_ptr<UIElement>>;
  // The root has no background and is listed only because something inside it was hit; at (300,
  // 250), where it is alone, the list is empty.
  EXPECT_EQ(at({80, 80}, false), (List{front, back, root}));
  // With `all` set, elements without background and those not hit-test visible are listed too. The
  // outline runs from 60 to 80, so this point is on its far corner, which still counts as inside.
  EXPECT_EQ(at({80, 80}, true), (List{ghost, outline, front, back, root}));
  EXPECT_EQ(at({10, 10}, false), (List{back, root}));
  EXPECT_EQ(at({300, 250}, false), List{}) << "a panel without background takes no hit";
  EXPECT_EQ(at({300, 250}, true), List{root});
  // The search covers only the subtree it starts from, so neither the siblings nor the root
  // appear.
  EXPECT_EQ(VisualTreeHelper::FindElementsInHostCoordinates({80, 80}, front, false), List{front});
  EXPECT_EQ(VisualTreeHelper::HitTest({80, 80}, root), front);

  // Lifts `back` over siblings that were appended after it; the next query must already follow the
  // new order.
  Canvas::SetZIndex(*back, 1);
  EXPECT_EQ(at({80, 80}, false), (List{back, front, root}));
  front->Visibility(Visibility::Collapsed);
  dispatcher->RunUntilIdle();
  // A collapsed element is left out even when `all` is set.
  EXPECT_EQ(at({80, 80}, true), (List{back, ghost, outline, root}));
}

TEST_F(InputTest, NothingOutsideAnElementsClipHitsItOrWhatItHolds) {
  // Has the same size as `front` and fills it, so it would be hit wherever `front` is if the clip
  // did not apply to children.
  auto inner = Box(100, 100);
  front->Child(inner);
  auto clip = std::make_shared<RectangleGeometry>();
  clip->Rect({10, 10, 20, 20});  // 60,60 to 80,80 in the window
  front->Clip(clip);
  dispatcher->RunUntilIdle();
  using List = std::vector<std::shared_ptr<UIElement>>;
  struct Case {
    Point point;
    bool all;
    List expected;
  };
  // The point (55, 55) lies in `front`, which starts at 50, but before the clip's start at 60;
  // (85, 70) is past its end at 80. The last case shows that `all` does not lift the clip: the
  // ghost, which begins at 75, is listed, but `front` and `inner` are not.
  const Case cases[] = {
      {{70, 70}, false, {inner, front, back, root}},
      {{55, 55}, false, {back, root}},
      {{85, 70}, false, {back, root}},
      {{85, 85}, true, {ghost, back, root}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.X << "," << c.point.Y << (c.all ? " all" : ""));
    EXPECT_EQ(VisualTreeHelper::FindElementsInHostCoordinates(c.point, root, c.all), c.expected);
  }
  EXPECT_EQ(VisualTreeHelper::HitTest({55, 55}, root), back);

  Record(back, "back");
  Record(front, "front");
  Record(inner, "inner");
  // Real input must agree with the queries: the tap goes to `back`, and the clipped elements see
  // neither the pointer nor the tap.
  Tap({55, 55});
  EXPECT_EQ(log, (std::vector<std::string>{"entered back", "tapped back"}));
}

TEST_F(InputTest, TapGoesToTheTopmostHitTestVisibleElementAndBubblesUntilHandled) {
  Record(root, "root");
  Record(back, "back");
  Record(front, "front");
  Record(ghost, "ghost");
  std::shared_ptr<Platform::Runtime::Object> source;
  Point relative;
  root->Tapped.add([&](const auto&, TappedRoutedEventArgs& args) {
    source = args.OriginalSource();
    // The position is converted to the element passed in: `front` starts at (50, 50), so a tap at
    // (80, 80) reads (30, 30).
    relative = args.GetPosition(front);
  });
  Tap({80, 80});
  // The ghost covers this point but takes no hits, so `front` is tapped. The event then bubbles to
  // the parent and not to `back`, which is a sibling underneath. Entering is reported from the
  // outside in.
  EXPECT_EQ(log, (std::vector<std::string>{"entered root", "entered front", "tapped front", "tapped root"}));
  EXPECT_EQ(source, front);
  EXPECT_EQ(relative, (Point{30, 30}));

  log.clear();
  // Runs after the recording handler, which was added first, so the tap is still logged at `front`
  // but no longer reaches the root.
  front->Tapped.add([](const auto&, TappedRoutedEventArgs& args) { args.Handled(true); });
  Tap({120, 120});  // apart from the first tap, so not a double tap
  EXPECT_EQ(log, (std::vector<std::string>{"tapped front"}));

  log.clear();
  Move({10, 10});
  Move({300, 250});
  // Moving from one child to the other leaves the root entered. At (300, 250) nothing is hit any
  // more, so `back` is left first and the root after it.
  EXPECT_EQ(log, (std::vector<std::string>{"exited front", "entered back", "exited back", "exited root"}));
}

TEST_F(InputTest, GesturesFollowTheThresholds) {
  Record(front, "front");
  struct Case {
    const char* name;
    std::function<void()> gesture;
    std::vector<std::string> expected;
  };
  // The cases sit on both sides of the limits: a second tap 1 pixel away makes a double tap, one
  // 10 pixels away does not, nor does one after 501 ms. A press may wander 4 pixels and still tap,
  // but 5 make it a drag, even if it is released where it began.
  const Case cases[] = {
      {"two quick taps", [&] {
         Tap({80, 80});
         Tap({81, 80});
       }, {"tapped front", "double front"}},
      {"two taps too far apart in time",
       [&] {
         Tap({80, 80});
         dispatcher->AdvanceTime(std::chrono::milliseconds(501));
         Tap({80, 80});
       },
       {"tapped front", "tapped front"}},
      {"two taps too far apart in space", [&] {
         Tap({80, 80});
         Tap({90, 80});
       }, {"tapped front", "tapped front"}},
      {"a right click", [&] { Tap({80, 80}, PointerButton::Right); }, {"right front"}},
      {"a touch held still",
       [&] {
         // Touch pointer 7 exists only while in contact, so it enters on the press and exits on
         // the release. Holding it for 800 ms raises the right tap, after which the release adds
         // no ordinary tap.
         Press({80, 80}, PointerButton::Left, 7, PointerDeviceType::Touch);
         dispatcher->AdvanceTime(std::chrono::milliseconds(800));
         Release({85, 80}, PointerButton::Left, 7, PointerDeviceType::Touch);
       },
       {"entered front", "right front", "exited front"}},
      {"a small wobble still taps",
       [&] {
         Press({80, 80});
         Move({84, 80});
         Release({84, 80});
       },
       {"tapped front"}},
      {"a drag is no tap",
       [&] {
         Press({80, 80});
         Move({85, 80});
         Release({80, 80});
       },
       {}},
  };
  // Puts the mouse over `front` beforehand, so no mouse case has an "entered" in its log.
  Move({80, 80});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    // Lets the double-tap time run out between cases; otherwise the first tap of one could pair
    // with the last tap of the case before.
    dispatcher->AdvanceTime(std::chrono::milliseconds(1000));
    c.gesture();
    EXPECT_EQ(log, c.expected);
  }
}

TEST_F(InputTest, PointerEventsCarryPositionsRelativeToAnyElementAndFollowCapture) {
  std::vector<Point> moves;
  std::vector<std::string> events;
  front->PointerPressed.add([&](const auto&, PointerRoutedEventArgs& args) {
    events.push_back("pressed");
    EXPECT_TRUE(args.Pointer().IsInContact);
    EXPECT_TRUE(args.GetCurrentPoint(nullptr).Properties.IsLeftButtonPressed);
    EXPECT_EQ(args.GetCurrentPoint(back).Position, (Point{80, 80}));
    // Capturing has to happen while the pointer is pressed, and this handler is the first chance.
    // From here on the pointer's events go to `front` wherever it moves.
    EXPECT_TRUE(front->CapturePointer(args.Pointer()));
  });
  front->PointerMoved.add([&](const auto&, PointerRoutedEventArgs& args) {
    moves.push_back(args.GetCurrentPoint(front).Position);
  });
  front->PointerCaptureLost.add([&](const auto&, PointerRoutedEventArgs&) { events.push_back("capture lost"); });
  back->PointerReleased.add([&](const auto&, PointerRoutedEventArgs&) { events.push_back("released on back"); });

  Press({80, 80});
  Move({300, 250});  // far outside, but captured
  Release({10, 10});
  Move({10, 10});
  // The captured move is reported relative to `front`: 300 - 50 = 250 and 250 - 50 = 200. The
  // later move to (10, 10) is absent because the release ended the capture.
  EXPECT_EQ(moves, (std::vector<Point>{{250, 200}}));
  // The release took place over `back` but belonged to the capturing element, so `back` never
  // hears of it.
  EXPECT_EQ(events, (std::vector<std::string>{"pressed", "capture lost"}));
  EXPECT_FALSE(front->CapturePointer(Pointer{1, PointerDeviceType::Mouse, false}))
      << "only a pressed pointer can be captured";
}

class ManipulationTest : public Lumiva::Testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    root = std::make_shared<Grid>();
    parent = Placed(std::make_shared<Border>(), 0, 0);
    parent->Width(300);
    parent->Height(200);
    parent->ManipulationMode(ManipulationModes::All);
    child = Box(100, 100);
    child->HorizontalAlignment(HorizontalAlignment::Left);
    child->VerticalAlignment(VerticalAlignment::Top);
    child->ManipulationMode(ManipulationModes::All);
    parent->Child(child);
    root->Children().Append(parent);
    Show(root);
    // Subscribes both elements in the same way. Each handler copies the name into its own string,
    // which tells the log where in the bubbling route it ran.
    for (auto [element, name] : {std::pair{parent.get(), "parent"}, std::pair{child.get(), "child"}}) {
      std::string who = name;
      element->ManipulationStarting.add([this, who](const auto&, ManipulationStartingRoutedEventArgs&) { log.push_back("starting " + who); });
      element->ManipulationStarted.add([this, who](const auto&, ManipulationStartedRoutedEventArgs&) { log.push_back("started " + who); });
      element->ManipulationDelta.add([this, who](const auto&, ManipulationDeltaRoutedEventArgs& args) {
        log.push_back("delta " + who);
        // Stored only at the child; the same event bubbling to the parent would otherwise be
        // counted twice.
        if (who == "child") deltas.push_back(args.Delta());
        if (who == "child" && handleDeltas) args.Handled(true);
      });
      element->ManipulationCompleted.add([this, who](const auto&, ManipulationCompletedRoutedEventArgs& args) {
        log.push_back("completed " + who);
        // Written at each element the event reaches, so a test reads the value from the last one,
        // the parent. The container is expected to be the child at both.
        cumulative = args.Cumulative();
        EXPECT_EQ(args.Container(), child);
      });
    }
  }

  std::shared_ptr<Grid> root;
  std::shared_ptr<Border> parent, child;
  std::vector<std::string> log;
  std::vector<ManipulationDelta> deltas;
  ManipulationDelta cumulative;
  bool handleDeltas = false;
};

TEST_F(ManipulationTest, DeltasReachTheChildBeforeItsParentAndStopWhenHandled) {
  Press({20, 20});
  Move({22, 21});  // within the slop: nothing yet
  Move({30, 25});
  // Changed between two moves: the first delta bubbles to the parent, while the second is handled
  // at the child and stops there. Completion is a separate event and still reaches both.
  handleDeltas = true;
  Move({40, 25});
  Release({40, 25});
  EXPECT_EQ(log, (std::vector<std::string>{"starting child", "starting parent", "started child", "started parent",
                                           "delta child", "delta parent", "delta child", "completed child",
                                           "completed parent"}));
  ASSERT_EQ(deltas.size(), 2u);
  // The move to (22, 21) raised nothing but is not lost: the first delta runs from the press, (30,
  // 25) less (20, 20). The next adds (10, 0), which makes (20, 5) in total.
  EXPECT_EQ(deltas[0].Translation, (Point{10, 5})) << "the first delta carries the movement since the press";
  EXPECT_EQ(deltas[1].Translation, (Point{10, 0}));
  EXPECT_EQ(cumulative.Translation, (Point{20, 5}));
  EXPECT_EQ(cumulative.Scale, 1);
}

TEST_F(ManipulationTest, TwoContactsScaleAndRotateAndTranslationFollowsTheParentsAxes) {
  auto turn = std::make_shared<RotateTransform>();
  turn->Angle(90);
  parent->RenderTransform(turn);  // about the parent's corner: window (x, y) is parent (y, -x)
  // Moves the turning corner to window (300, 0). A parent point (x, y) then appears at (300 - y,
  // x), so the child covers 200 to 300 across and 0 to 100 down, and both contacts fall on it.
  parent->Margin({300, 0, 0, 0});
  dispatcher->RunUntilIdle();
  Point a{250, 50}, b{270, 50};
  Press(a, PointerButton::Left, 1, PointerDeviceType::Touch);
  Press(b, PointerButton::Left, 2, PointerDeviceType::Touch);
  // The distance between the contacts grows from 20 to 40, hence a scale of 2, and their centre
  // goes from 260 to 270.
  Move({290, 50}, 2, PointerDeviceType::Touch);   // spread 10 → 20, centre moves 10 right
  // The second contact is still 40 from the first, now straight below it rather than to the right.
  // That is a turn of 90 degrees with no further scaling, so the cumulative scale stays 2.
  Move({250, 90}, 2, PointerDeviceType::Touch);   // a quarter turn clockwise about the first contact
  Release(a, PointerButton::Left, 1, PointerDeviceType::Touch);
  Release({250, 90}, PointerButton::Left, 2, PointerDeviceType::Touch);

  ASSERT_EQ(deltas.size(), 2u);
  EXPECT_NEAR(deltas[0].Scale, 2, 1e-9);
  EXPECT_NEAR(deltas[0].Rotation, 0, 1e-9);
  EXPECT_NEAR(deltas[0].Translation.X, 0, 1e-9);
  EXPECT_NEAR(deltas[0].Translation.Y, -10, 1e-9) << "10 right on screen is 10 up in the turned parent";
  EXPECT_NEAR(deltas[1].Rotation, 90, 1e-9);
  EXPECT_NEAR(cumulative.Scale, 2, 1e-9);
  EXPECT_NEAR(cumulative.Rotation, 90, 1e-9);
  EXPECT_EQ(log.back(), "completed parent");
}

TEST_F(ManipulationTest, ModesFilterAndNoneTakesNoManipulation) {
  // The pointer moves by (20, 40); only the horizontal part may show up in the delta.
  child->ManipulationMode(ManipulationModes::TranslateX);
  Press({20, 20});
  Move({40, 60});
  Release({40, 60});
  ASSERT_EQ(deltas.size(), 1u);
  EXPECT_EQ(deltas[0].Translation, (Point{20, 0}));

  log.clear();
  child->ManipulationMode(ManipulationModes::System);
  // With the child left to the system and the parent taking nothing, the same drag must not raise
  // even a starting event.
  parent->ManipulationMode(ManipulationModes::None);
  Press({20, 20});
  Move({40, 60});
  Release({40, 60});
  EXPECT_TRUE(log.empty());
}

class KeyboardTest : public Lumiva::Testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    root = std::make_shared<Grid>();
    field = Placed(std::make_shared<ContentControl>(), 0, 0);
    other = Placed(std::make_shared<ContentControl>(), 200, 0);
    for (const auto& control : {field, other}) {
      control->Width(100);
      control->Height(50);
      // Gives the control a surface that pointer input can hit; as the hit tests show, a panel
      // without background takes none.
      control->Background(std::make_shared<SolidColorBrush>(Colors::White()));
      root->Children().Append(control);
    }
    Show(root);
  }

  std::shared_ptr<Grid> root;
  std::shared_ptr<ContentControl> field, other;
};

TEST_F(KeyboardTest, KeysGoToTheFocusedElementWithTheModifiersAndToTheWindowAlways) {
  std::vector<std::string> log;
  // Key codes and modifiers are written as numbers. In the expected log 1 stands for Control and 4
  // for Shift, so both together read 5.
  auto describe = [](const char* where, const KeyRoutedEventArgs& args) {
    return std::string(where) + " " + std::to_string(static_cast<int>(args.Key())) + " mods " +
           std::to_string(static_cast<int>(args.KeyModifiers()));
  };
  field->KeyDown.add([&](const auto&, KeyRoutedEventArgs& args) { log.push_back(describe("field down", args)); });
  field->KeyUp.add([&](const auto&, KeyRoutedEventArgs& args) { log.push_back(describe("field up", args)); });
  root->KeyDown.add([&](const auto&, KeyRoutedEventArgs& args) { log.push_back(describe("root down", args)); });
  window->KeyDown.add([&](const auto&, KeyEventArgs& args) {
    log.push_back("window down " + std::to_string(static_cast<int>(args.VirtualKey())));
  });

  Input().KeyDown(VirtualKey::A);  // nothing focused: the content gets it
  Tap({10, 10});
  EXPECT_EQ(FocusManager::GetFocusedElement(), field);
  EXPECT_EQ(field->FocusState(), FocusState::Pointer);
  // A modifier already counts in its own key-down, which is why the log has "162 mods 1" for this
  // press.
  Input().KeyDown(VirtualKey::LeftControl);
  Input().KeyDown(VirtualKey::Shift);
  Input().KeyDown(VirtualKey::S);
  // The left key also sets the state of the general Control key. The flag is tested rather than
  // the whole value, because a state can combine several flags.
  EXPECT_TRUE(HasFlag(window->GetKeyState(VirtualKey::Control), CoreVirtualKeyStates::Down));
  Input().KeyUp(VirtualKey::S);
  Input().KeyUp(VirtualKey::Shift);
  Input().KeyUp(VirtualKey::LeftControl);
  EXPECT_EQ(window->GetKeyState(VirtualKey::Control), CoreVirtualKeyStates::None);

  // A modifier's key-up still includes that modifier: Shift is released with 5 and Control with 1.
  // The root and the window subscribed to key-down only, so releases appear for the field alone.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "root down 65 mods 0", "window down 65",                          //
                     "field down 162 mods 1", "root down 162 mods 1", "window down 162",  //
                     "field down 16 mods 5", "root down 16 mods 5", "window down 16",     //
                     "field down 83 mods 5", "root down 83 mods 5", "window down 83",     //
                     "field up 83 mods 5", "field up 16 mods 5", "field up 162 mods 1"}));

  // Caps Lock toggles on the press. One full stroke leaves it Locked, and the next press reads as
  // Down without Locked because it has just switched the lock off.
  Input().KeyDown(VirtualKey::CapitalLock);
  Input().KeyUp(VirtualKey::CapitalLock);
  EXPECT_EQ(window->GetKeyState(VirtualKey::CapitalLock), CoreVirtualKeyStates::Locked);
  Input().KeyDown(VirtualKey::CapitalLock);
  EXPECT_EQ(window->GetKeyState(VirtualKey::CapitalLock), CoreVirtualKeyStates::Down);
}

TEST_F(KeyboardTest, LosingFocusNamesTheNewElementAndMayKeepTheFocus) {
  std::vector<std::string> log;
  bool refuse = true;
  field->LosingFocus.add([&](const auto&, LosingFocusEventArgs& args) {
    log.push_back(std::string("losing to ") + (args.NewFocusedElement() == other ? "other" : "?"));
    // Follows `refuse` by reference, so the same handler first blocks the change of focus and
    // later lets it through.
    args.Cancel(refuse);
  });
  field->LostFocus.add([&](const auto&, RoutedEventArgs&) { log.push_back("field lost"); });
  other->GotFocus.add([&](const auto&, RoutedEventArgs&) { log.push_back("other got"); });
  other->LostFocus.add([&](const auto&, RoutedEventArgs&) { log.push_back("other lost"); });

  ASSERT_TRUE(field->Focus(FocusState::Programmatic));
  // A cancelled change makes Focus return false and leaves the old element focused, with no lost
  // or got event in the log.
  EXPECT_FALSE(other->Focus(FocusState::Keyboard));
  EXPECT_EQ(FocusManager::GetFocusedElement(), field);
  refuse = false;
  EXPECT_TRUE(other->Focus(FocusState::Keyboard));
  EXPECT_EQ(FocusManager::GetFocusedElement(), other);
  EXPECT_EQ(field->FocusState(), FocusState::Unfocused);

  // A disabled control takes neither focus nor input; its parent still hears the tap.
  field->IsEnabled(false);
  EXPECT_FALSE(field->Focus(FocusState::Programmatic));
  int fieldTaps = 0, rootTaps = 0;
  field->Tapped.add([&](const auto&, TappedRoutedEventArgs&) { ++fieldTaps; });
  root->Tapped.add([&](const auto&, TappedRoutedEventArgs&) { ++rootTaps; });
  // The point is on the disabled field. The root hears the tap, and the focus stays with `other`,
  // since a tap on a disabled control must not move it.
  Tap({10, 10});
  EXPECT_EQ(fieldTaps, 0);
  EXPECT_EQ(rootTaps, 1);
  EXPECT_EQ(FocusManager::GetFocusedElement(), other);

  // The focused element leaving the tree takes the focus with it.
  root->Children().Remove(other);
  EXPECT_EQ(FocusManager::GetFocusedElement(), nullptr);
  // "losing to other" appears twice, for the refused attempt and the accepted one; only the second
  // is followed by the lost and got events.
  EXPECT_EQ(log, (std::vector<std::string>{"losing to other", "losing to other", "field lost", "other got",
                                           "other lost"}));
}

}  // namespace
