/*
 * Checks what the element tree makes of the desktop's input: clicks, drags, wheels, keys, text
 * composition, touch and pen. Mouse and keyboard input is sent by xdotool through the X server;
 * DesktopEvents makes the touch, pen, smooth-scroll and key-repeat events for the window's id. A
 * test sends its input, lets the loop handle it with Settle or WaitFor, and only then reads the
 * state of the controls or of its own handlers. Positions are view pixels on the page the first
 * fixture builds, and the second fixture adds a log of the page's pointer events.
 */
#include <gtest/gtest.h>

#include "platform/runtime/ObservableCollection.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/layout/Canvas.h"
#include "platform/ui/input/InputManager.h"
#include "platform/ui/input/KeyRoutedEventArgs.h"
#include "platform/ui/lists/ListViewBase.h"
#include "platform/ui/input/ManipulationEventArgs.h"
#include "platform/ui/popups/MenuFlyout.h"
#include "platform/ui/input/PointerRoutedEventArgs.h"
#include "platform/ui/lists/ScrollViewer.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/text/TextBox.h"
#include "platform/ui/media/TranslateTransform.h"
#include "tests/platform/host/DesktopEvents.h"
#include "tests/platform/host/DesktopTest.h"

using namespace Platform::UI;
using Lumiva::Testing::DesktopEvents;
using Platform::Runtime::Value;

namespace {

// A page of the controls the desktop's input reaches: a button with a context menu, a text box,
// a list, a box that can be dragged and a viewer that scrolls both ways.
class HostInputTest : public Lumiva::Testing::DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    page->Background(Brush(30, 30, 30));

    // The theme's templates give controls their backgrounds; without one a control takes no hits.
    button = Place(std::make_shared<Button>(), 20, 20, 120, 40);
    button->Background(Brush(90, 90, 90));
    button->Content(Value(std::string("Go")));
    button->Click.add([this](const auto&, const auto&) { ++clicks; });
    menu = std::make_shared<MenuFlyout>();
    auto item = std::make_shared<MenuFlyoutItem>();
    item->Text("Cut");
    menu->Items().push_back(item);
    button->ContextFlyout(menu);

    box = Place(std::make_shared<TextBox>(), 20, 80, 240, 32);
    box->Background(Brush(250, 250, 250));

    auto items = std::make_shared<Platform::Runtime::ObservableCollection<Value>>();
    // Forty rows are far more than the list's height holds, so a wheel step has somewhere to go.
    for (int i = 0; i < 40; ++i) items->Add(Value("item " + std::to_string(i)));
    list = Place(std::make_shared<ListView>(), 300, 20, 200, 200);
    list->ItemsSource(Value(std::static_pointer_cast<Platform::Runtime::Object>(items)));

    mover = Place(std::make_shared<Border>(), 20, 150, 80, 80);
    mover->Background(Brush(200, 60, 60));
    mover->ManipulationMode(ManipulationModes::TranslateX | ManipulationModes::TranslateY);
    moved = std::make_shared<TranslateTransform>();
    // The drag moves the element through its transform; its place on the canvas stays at 20, 150.
    mover->RenderTransform(moved);
    mover->ManipulationDelta.add([this](const auto&, ManipulationDeltaRoutedEventArgs& args) {
      // A delta is the distance since the previous event, not since the press, so it is added up:
      // five deltas of 10 give 50.
      moved->X(moved->X() + args.Delta().Translation.X);
      moved->Y(moved->Y() + args.Delta().Translation.Y);
    });

    viewer = Place(std::make_shared<ScrollViewer>(), 540, 20, 200, 100);
    viewer->HorizontalScrollBarVisibility(ScrollBarVisibility::Auto);
    // The content is larger than the viewer both ways, with room beyond the offsets the tests
    // reach (132 across, 60 down), so no expected value is cut off at the end.
    auto wide = std::make_shared<Border>();
    wide->Width(600);
    wide->Height(1000);
    wide->Background(Brush(60, 60, 200));
    viewer->Content(Value(std::static_pointer_cast<UIElement>(wide)));

    window->Content(page);
    Settle();
  }

  // The button is an X button number as xdotool takes it: 1 is left, 3 is right, 4 to 7 are the
  // wheel's directions, 8 and 9 are back and forward.
  void Click(double x, double y, const char* button = "1") {
    MoveTo(x, y);
    ASSERT_EQ(Tool({"click", button}), 0);
    Settle();
  }

  void Keys(std::vector<std::string> keys) {
    // All names go to one xdotool command, which presses and releases them one after another. Keys
    // held together are a single name, as in "ctrl+shift+u".
    keys.insert(keys.begin(), "key");
    ASSERT_EQ(Tool(keys), 0);
    Settle();
  }

  std::shared_ptr<Button> button;
  std::shared_ptr<MenuFlyout> menu;
  std::shared_ptr<TextBox> box;
  std::shared_ptr<ListView> list;
  std::shared_ptr<Border> mover;
  std::shared_ptr<TranslateTransform> moved;
  std::shared_ptr<ScrollViewer> viewer;
  int clicks = 0;
};

TEST_F(HostInputTest, AClickRunsTheButtonAndARightClickOpensItsMenuUntilEscape) {
  Click(60, 40);
  EXPECT_EQ(clicks, 1);
  // The same place with the right button: it must open the menu without counting as a click, so
  // clicks stays at 1.
  Click(60, 40, "3");
  EXPECT_TRUE(menu->IsOpen());
  EXPECT_EQ(clicks, 1);
  Keys({"Escape"});
  EXPECT_FALSE(menu->IsOpen());
}

TEST_F(HostInputTest, ADragMovesAManipulableElementByTheDistanceDragged) {
  // The middle of the mover, which covers 20 to 100 by 150 to 230.
  MoveTo(60, 190);
  ASSERT_EQ(Tool({"mousedown", "1"}), 0);
  // The pointer ends at 110, 220. The element must have moved by the full 50 and 30, so nothing of
  // the way may be lost before the drag is recognised.
  for (int step = 1; step <= 5; ++step) MoveTo(60 + step * 10, 190 + step * 6);
  ASSERT_EQ(Tool({"mouseup", "1"}), 0);
  Settle();
  EXPECT_EQ(moved->X(), 50);
  EXPECT_EQ(moved->Y(), 30);
}

TEST_F(HostInputTest, AWheelStepScrollsAListBy48ViewPixelsAndShiftScrollsSideways) {
  MoveTo(400, 120);
  ASSERT_EQ(Tool({"click", "5"}), 0);
  Settle();
  // The scroll host is checked before it is dereferenced, so a list without one fails the test
  // instead of crashing it.
  ASSERT_TRUE(list->ScrollHost());
  EXPECT_EQ(list->ScrollHost()->VerticalOffset(), 48);

  MoveTo(600, 60);
  // Shift is a state of the server's keyboard: it has to be down before the wheel step arrives,
  // and is let go again so that it does not change later input.
  ASSERT_EQ(Tool({"keydown", "shift"}), 0);
  ASSERT_EQ(Tool({"click", "5"}), 0);
  ASSERT_EQ(Tool({"keyup", "shift"}), 0);
  Settle();
  EXPECT_EQ(viewer->HorizontalOffset(), 48);
  // Shift turns the step sideways; it does not add a sideways step to the downward one.
  EXPECT_EQ(viewer->VerticalOffset(), 0);
}

TEST_F(HostInputTest, ASidewaysWheelScrollsAcrossAndATouchpadsFractionsAddUp) {
  MoveTo(600, 60);
  ASSERT_EQ(Tool({"click", "7"}), 0);
  Settle();
  EXPECT_EQ(viewer->HorizontalOffset(), 48);
  // Right, left and right again: from 48 to 96, back to 48 and to 96.
  for (const char* button : {"7", "6", "7"}) ASSERT_EQ(Tool({"click", button}), 0);
  Settle();
  EXPECT_EQ(viewer->HorizontalOffset(), 96);
  EXPECT_EQ(viewer->VerticalOffset(), 0);
  // The list scrolls only down: a sideways wheel over it moves nothing.
  MoveTo(400, 120);
  ASSERT_EQ(Tool({"click", "7"}), 0);
  Settle();
  ASSERT_TRUE(list->ScrollHost());
  EXPECT_EQ(list->ScrollHost()->HorizontalOffset(), 0);
  EXPECT_EQ(list->ScrollHost()->VerticalOffset(), 0);

  // A quarter of a notch is 30 of 120, 12 view pixels.
  struct Case {
    double across, down;
    double horizontal, vertical;
  };
  // The offsets add up from row to row, starting at 96 across and 0 down, so the order matters. An
  // eighth of a notch is 6 view pixels (120 to 126), and the last row goes back 24 across and 48
  // down: 132 to 108, 12 to 60.
  const Case cases[] = {
      {0.25, 0, 108, 0}, {0.25, 0.25, 120, 12}, {0.125, 0, 126, 12}, {0.125, 0, 132, 12}, {-0.5, 1.0, 108, 60},
  };
  DesktopEvents events(host->NativeId());
  for (const auto& c : cases) {
    // The event carries its own position over the viewer; the pointer itself still stands over the
    // list.
    events.SmoothScroll(600, 60, c.across, c.down);
    Settle();
    EXPECT_DOUBLE_EQ(viewer->HorizontalOffset(), c.horizontal) << c.across << " " << c.down;
    EXPECT_DOUBLE_EQ(viewer->VerticalOffset(), c.vertical) << c.across << " " << c.down;
  }
}

// What the page heard of a pointer, as the element tree tells it.
struct Heard {
  std::string event;
  std::uint32_t id;
  PointerDeviceType device;
  // Relative to the window, since the log asks for the point with no element given.
  Point at;
  float pressure;
  bool eraser;
  bool barrel;
  // Pressure is compared exactly. The tests use values such as 0.25 and 0.75, which a float holds
  // without rounding.
  friend bool operator==(const Heard&, const Heard&) = default;
  // GoogleTest prints the log through this when a comparison fails.
  friend std::ostream& operator<<(std::ostream& out, const Heard& heard) {
    return out << heard.event << " #" << heard.id << " device " << static_cast<int>(heard.device) << " at "
               << heard.at.X << "," << heard.at.Y << " pressure " << heard.pressure << (heard.eraser ? " eraser" : "")
               << (heard.barrel ? " barrel" : "");
  }
};

// Logs the page's pointer events in the order they arrive, so that a test compares a whole
// sequence at once. An event too many fails it as surely as one that is absent.
class HostPointerDevicesTest : public HostInputTest {
 protected:
  void SetUp() override {
    HostInputTest::SetUp();
    auto listen = [this](auto& event, const char* name) {
      // The name is captured by value: the handler runs long after listen has returned.
      event.add([this, name](const auto&, PointerRoutedEventArgs& args) {
        auto point = args.GetCurrentPoint(nullptr);
        heard.push_back({name, args.Pointer().PointerId, args.Pointer().PointerDeviceType, point.Position,
                         point.Properties.Pressure, point.Properties.IsEraser, point.Properties.IsBarrelButtonPressed});
      });
    };
    listen(page->PointerPressed, "pressed");
    listen(page->PointerMoved, "moved");
    listen(page->PointerReleased, "released");
    listen(page->PointerCanceled, "canceled");
    // Needs the window's id, so it comes after the base has made the host.
    events = std::make_unique<DesktopEvents>(host->NativeId());
  }
  void TearDown() override {
    // Goes before the base's TearDown, as it was made for that window's id.
    events.reset();
    HostInputTest::TearDown();
  }

  std::vector<Heard> heard;
  std::unique_ptr<DesktopEvents> events;
};

TEST_F(HostPointerDevicesTest, EachTouchSequenceIsAPointerOfItsOwnFromBeginToEndOrCancel) {
  using Touch = DesktopEvents::Touch;
  // The two fingers overlap in time, so a window that followed just one touch at once would mix
  // them up.
  events->Finger(Touch::Begin, 1, 600, 300);
  events->Finger(Touch::Begin, 2, 700, 400);
  events->Finger(Touch::Update, 1, 610, 305);
  events->Finger(Touch::End, 1, 610, 305);
  events->Finger(Touch::Cancel, 2, 700, 400);
  // A sequence the desktop reuses later is a new finger.
  events->Finger(Touch::Begin, 1, 620, 310);
  events->Finger(Touch::End, 1, 620, 310);
  Settle();
  // The positions 0, 1 and 5 read next are the three presses; the size is asserted first so that
  // they exist.
  ASSERT_EQ(heard.size(), 7u);
  auto first = heard[0].id, second = heard[1].id, third = heard[5].id;
  EXPECT_NE(first, second);
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
  auto touch = [](const char* event, std::uint32_t id, Point at) {
    // A finger brings no pressure of its own in these events, and the page hears 0.5.
    return Heard{event, id, PointerDeviceType::Touch, at, 0.5f, false, false};
  };
  EXPECT_EQ(heard, (std::vector<Heard>{touch("pressed", first, {600, 300}), touch("pressed", second, {700, 400}),
                                       touch("moved", first, {610, 305}), touch("released", first, {610, 305}),
                                       touch("canceled", second, {700, 400}), touch("pressed", third, {620, 310}),
                                       touch("released", third, {620, 310})}));
  // A cancelled finger has to be let go just as a lifted one.
  EXPECT_TRUE(window->Input().HeldPointers().empty());
}

TEST_F(HostPointerDevicesTest, APenBringsItsPressureBarrelButtonAndEraser) {
  using End = DesktopEvents::PenEnd;
  events->PenMove(End::Tip, 600, 300, 0);
  // Button 1 is the contact of the pen with the surface: it makes the press and the release.
  events->PenButton(End::Tip, true, 1, 600, 300, 0.25);
  events->PenMove(End::Tip, 610, 300, 0.75);
  // Button 2 is the barrel button. While the pen is already down it makes no second press: the
  // page hears a move at the same place with the barrel flag set, and another without it when the
  // button is let go.
  events->PenButton(End::Tip, true, 2, 610, 300, 0.75);
  events->PenMove(End::Tip, 620, 300, 1);
  events->PenButton(End::Tip, false, 2, 620, 300, 1);
  events->PenButton(End::Tip, false, 1, 620, 300, 0);
  // Turning the pen round keeps the pointer's id, which the expected list takes from the first
  // event; only the eraser flag tells the ends apart.
  events->PenButton(End::Eraser, true, 1, 600, 320, 0.5);
  events->PenButton(End::Eraser, false, 1, 600, 320, 0);
  Settle();
  ASSERT_FALSE(heard.empty());
  auto id = heard[0].id;
  auto pen = [id](const char* event, Point at, float pressure, bool eraser = false, bool barrel = false) {
    return Heard{event, id, PointerDeviceType::Pen, at, pressure, eraser, barrel};
  };
  EXPECT_EQ(heard, (std::vector<Heard>{pen("moved", {600, 300}, 0), pen("pressed", {600, 300}, 0.25f),
                                       pen("moved", {610, 300}, 0.75f), pen("moved", {610, 300}, 0.75f, false, true),
                                       pen("moved", {620, 300}, 1, false, true), pen("moved", {620, 300}, 1),
                                       pen("released", {620, 300}, 0), pen("pressed", {600, 320}, 0.5f, true),
                                       pen("released", {600, 320}, 0, true)}));
}

TEST_F(HostInputTest, TypedTextAppearsInTheTextBox) {
  Click(100, 96);
  // Typed keys go to the focused element, so without this the text below would prove nothing.
  ASSERT_EQ(window->Input().FocusedElement(), box);
  ASSERT_EQ(Tool({"type", "Hello, world"}), 0);
  Settle();
  EXPECT_EQ(box->Text(), "Hello, world");
  Keys({"BackSpace"});
  EXPECT_EQ(box->Text(), "Hello, worl");
}

TEST_F(HostInputTest, TheInputMethodComposesBeforeItCommits) {
  Click(100, 96);
  // The input method's shortcut for entering a character by its hexadecimal code; the digits that
  // follow are a composition, not text.
  Keys({"ctrl+shift+u"});
  ASSERT_EQ(Tool({"type", "e9"}), 0);
  Settle();
  EXPECT_TRUE(box->IsComposing());
  // The digits show only in the text with the composition put in; the box's own text stays empty
  // until the commit.
  EXPECT_NE(box->WithComposition(box->Text()).find("e9"), std::string::npos);
  EXPECT_EQ(box->Text(), "");
  Keys({"space"});
  EXPECT_FALSE(box->IsComposing());
  // Code e9 is the letter é, two bytes in UTF-8.
  EXPECT_EQ(box->Text(), "\xC3\xA9");
}

TEST_F(HostInputTest, ACompositionEndsWhenTheFocusMovesToAnotherTextBox) {
  auto other = Place(std::make_shared<TextBox>(), 20, 300, 240, 32);
  other->Background(Brush(250, 250, 250));
  // The new box needs a layout before it can be clicked.
  Settle();
  Click(100, 96);
  Keys({"ctrl+shift+u"});
  ASSERT_EQ(Tool({"type", "e9"}), 0);
  Settle();
  ASSERT_TRUE(box->IsComposing());
  Click(100, 316);
  ASSERT_EQ(window->Input().FocusedElement(), other);
  EXPECT_FALSE(box->IsComposing());
  // The unfinished digits are dropped, not committed to the box that lost the focus.
  EXPECT_EQ(box->Text(), "");
  // A plain letter shows that the input method has left its composition too: otherwise the x would
  // be taken as part of it.
  ASSERT_EQ(Tool({"type", "x"}), 0);
  Settle();
  EXPECT_EQ(other->Text(), "x");
}

TEST_F(HostInputTest, KeysCarryTheirScanCodeAndRepeatsWereDown) {
  std::vector<CorePhysicalKeyStatus> downs;
  std::vector<VirtualKey> keys;
  window->KeyDown.add([&](const auto&, KeyEventArgs& args) {
    downs.push_back(args.KeyStatus());
    keys.push_back(args.VirtualKey());
  });
  // A held key repeats: the server sends presses until it is released.
  ASSERT_EQ(Tool({"keydown", "a"}), 0);
  // The first press must have arrived, because its scan code is what the repeat is made with.
  ASSERT_TRUE(WaitFor([&] { return !downs.empty(); }));
  DesktopEvents(host->NativeId()).RepeatKey(downs[0].ScanCode);
  ASSERT_TRUE(WaitFor([&] { return downs.size() >= 2; }));
  ASSERT_EQ(Tool({"keyup", "a"}), 0);
  Settle();
  // The server's own repeats may have come too, had the test been slow.
  keys.resize(2);
  downs.resize(2);
  // For "exclam" xdotool presses Shift by itself, which is why the expected keys end with
  // LeftShift and Number1.
  ASSERT_EQ(Tool({"key", "F5", "KP_Add", "Home", "exclam"}), 0);
  Settle();
  ASSERT_GE(downs.size(), 2u);
  EXPECT_FALSE(downs[0].WasKeyDown);
  EXPECT_TRUE(downs[1].WasKeyDown);
  // The desktop's hardware code: A on the virtual server's keyboard.
  EXPECT_EQ(downs[0].ScanCode, 38u);
  // "!" is Shift and 1: the key, not the character, is what shortcuts see.
  EXPECT_EQ(keys, (std::vector<VirtualKey>{VirtualKey::A, VirtualKey::A, VirtualKey::F5, VirtualKey::Add, VirtualKey::Home,
                                           VirtualKey::LeftShift, VirtualKey::Number1}));
}

TEST_F(HostInputTest, TheBackButtonRaisesTheBackRequest) {
  int back = 0;
  window->BackRequested.add([&](const auto&, BackRequestedEventArgs&) { ++back; });
  Click(600, 300, "8");
  EXPECT_EQ(back, 1);
  // The forward button must not be taken for back, so the count stays at 1.
  Click(600, 300, "9");
  EXPECT_EQ(back, 1);
}

TEST_F(HostInputTest, KeysAndButtonsHeldWhenTheFocusMovesAwayAreReleased) {
  std::vector<VirtualKey> ups;
  window->KeyUp.add([&](const auto&, KeyEventArgs& args) { ups.push_back(args.VirtualKey()); });
  int canceled = 0;
  // With the capture the page holds the pointer, so it has to be told when the press is taken from
  // it.
  page->PointerPressed.add([&](const auto&, PointerRoutedEventArgs& args) { page->CapturePointer(args.Pointer()); });
  page->PointerCanceled.add([&](const auto&, PointerRoutedEventArgs&) { ++canceled; });
  MoveTo(700, 400);
  ASSERT_EQ(Tool({"keydown", "b"}), 0);
  ASSERT_EQ(Tool({"mousedown", "1"}), 0);
  Settle();
  EXPECT_EQ(window->GetKeyState(VirtualKey::B), CoreVirtualKeyStates::Down);

  auto other = Platform::UI::Window::Create();
  Platform::Host::HostWindow otherHost(other);
  other->Activate();
  // A painted window is on the screen, and only then can it be given the keyboard.
  ASSERT_TRUE(WaitFor([&] { return otherHost.PaintCount() > 0; }));
  Focus(otherHost);
  ASSERT_TRUE(WaitFor([&] { return !ups.empty(); }));
  EXPECT_EQ(ups, (std::vector<VirtualKey>{VirtualKey::B}));
  EXPECT_EQ(window->GetKeyState(VirtualKey::B), CoreVirtualKeyStates::None);
  EXPECT_EQ(canceled, 1);
  // The real releases come after the window has already reported them. They must not be told a
  // second time, so ups still has one entry.
  ASSERT_EQ(Tool({"mouseup", "1"}), 0);
  ASSERT_EQ(Tool({"keyup", "b"}), 0);
  Settle();
  EXPECT_EQ(ups.size(), 1u);
  other->Close();
}

}  // namespace
