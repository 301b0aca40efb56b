/*
 * Shows popups on the shell's root grid in a 400 × 300 window and closes them by tap, key, back
 * request and code. The fixture sets up a window and a shell model, and the tests feed input and
 * move the dispatcher's clock by hand, so animations can be checked at exact times. Whether a
 * popup is still presented is read from its TapGrid, the background element placed on the root.
 * The later tests do the same for ConfirmActionPopup, which is shown inside a PopupControl and
 * answers through a task.
 */
#include "shell/controls/PopupControl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/media/CompositeTransform.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/media/GeneralTransform.h"
#include "platform/ui/input/InputManager.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/input/VirtualKey.h"
#include "platform/ui/window/Window.h"
#include "shell/AppModel.h"
#include "shell/AppModel/RootGridPresenterExt.h"
#include "shell/controls/ConfirmActionPopup.h"
#include "shell/extensions/FrameworkElementExtensions.h"
#include "strings/LocalizedStrings.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"

namespace {

using namespace Platform::UI;
using Lumiva::Controls::ConfirmActionPopup;
using Lumiva::Controls::PopupControl;
using Ext = AppModel::RootGridPresenterExt;
using std::chrono::milliseconds;

class PopupControlTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    // Taken before the window and the shell model exist, so that restoring it brings back a state
    // without them.
    saved = Platform::Runtime::GlobalSlots::SaveAll();
    window = Window::Create({400, 300});
    AppModel::AppModel::Init(nullptr, Platform::Runtime::PlatformKind::Windows);
    AppModel::AppModel::CurrentModel()->Launch(std::make_shared<Frame>());
    dispatcher->RunUntilIdle();
  }
  // Undoes SetUp in reverse, with the base class last so that the dispatcher is still there while
  // the window goes away.
  void TearDown() override {
    saved.Restore();
    window.reset();
    DispatcherTest::TearDown();
  }

  // A 100 × 50 popup with a solid face, so that taps on it land on its content.
  static std::shared_ptr<PopupControl> Popup() {
    auto popup = std::make_shared<PopupControl>();
    popup->Width(100);
    popup->Height(50);
    auto face = std::make_shared<Border>();
    face->Background(std::make_shared<SolidColorBrush>(Color::FromArgb(255, 255, 255, 255)));
    popup->Content(face);
    return popup;
  }
  // The first run handles queued work, so that layout is done and animations have started before
  // the clock moves; the second handles what the step made due. With the default of 0 the clock
  // stands still.
  void Settle(milliseconds time = milliseconds(0)) {
    dispatcher->RunUntilIdle();
    if (time.count() > 0) dispatcher->AdvanceTime(time);
    dispatcher->RunUntilIdle();
  }
  // Pressing and releasing at one point makes a tap. The call also moves the clock by 1000 ms, so
  // an animated close started by the tap is over when it returns.
  void Tap(Point at) {
    window->Input().PointerPressed({1, PointerDeviceType::Mouse, at, PointerButton::Left});
    window->Input().PointerReleased({1, PointerDeviceType::Mouse, at, PointerButton::Left});
    Settle();
    dispatcher->AdvanceTime(milliseconds(1000));  // the next tap is no double tap
    Settle();
  }
  // Unlike Tap this leaves the clock alone, so an animated close started by a key needs a Settle
  // with a time afterwards.
  void Key(VirtualKey key) {
    window->Input().KeyDown(key);
    window->Input().KeyUp(key);
    Settle();
  }
  static std::shared_ptr<CompositeTransform> Transform(const PopupControl& popup) {
    return std::dynamic_pointer_cast<CompositeTransform>(popup.RenderTransform());
  }

  Lumiva::Testing::AppFolders folders;
  Platform::Runtime::GlobalSlots::Saved saved;
  std::shared_ptr<Window> window;
};

// One pair of alignments with the direction of its closing slide; x and y are factors for the
// popup's actual width and height.
struct SlideCase {
  HorizontalAlignment horizontal;
  VerticalAlignment vertical;
  double x;  // where the slide ends: -1 left, 1 right, 0 none
  double y;
};

TEST_F(PopupControlTest, ClosingSlidesOnTheAxisItsAlignmentsChooseAndFadesTheBackground) {
  // Left and Right decide first, whatever the vertical alignment is, so Left with Bottom goes
  // left. With Center or Stretch the vertical alignment decides, and Center with Center goes
  // right.
  const SlideCase cases[] = {
      {HorizontalAlignment::Center, VerticalAlignment::Center, 1, 0},
      {HorizontalAlignment::Stretch, VerticalAlignment::Bottom, 0, 1},
      {HorizontalAlignment::Center, VerticalAlignment::Top, 0, -1},
      {HorizontalAlignment::Left, VerticalAlignment::Bottom, -1, 0},
      {HorizontalAlignment::Left, VerticalAlignment::Top, -1, 0},
      {HorizontalAlignment::Right, VerticalAlignment::Stretch, 1, 0},
  };
  for (const auto& c : cases) {
    auto popup = Popup();
    int closes = 0;
    popup->OnClose.add([&](const auto&, AppModel::OnCloseEventArgs&) { ++closes; });
    // The last argument asks for the opening slide. It is off here, so the offsets measured below
    // come from closing alone.
    popup->ShowOnRoot(false, c.horizontal, c.vertical, false);
    Settle();
    const double width = popup->ActualWidth();
    const double height = popup->ActualHeight();
    // With a width of 0 each expected horizontal offset would be 0 too, and the comparison would
    // prove nothing.
    ASSERT_GT(width, 0);
    popup->Close();
    Settle(milliseconds(200));
    // A popup 100 wide that is aligned Left ends at -1 * 100 = -100.
    EXPECT_DOUBLE_EQ(Transform(*popup)->TranslateX(), c.x * width);
    EXPECT_DOUBLE_EQ(Transform(*popup)->TranslateY(), c.y * height);
    // The fade outlasts the slide; only its end removes the background.
    EXPECT_GT(popup->TapGrid()->Opacity(), 0);
    EXPECT_TRUE(Ext::IsRootElement(popup->TapGrid()));
    EXPECT_EQ(closes, 0);
    // Brings the time since Close to 300 ms. By then the fade has ended, and OnClose is raised at
    // that end and not when Close is called.
    Settle(milliseconds(100));
    EXPECT_DOUBLE_EQ(popup->TapGrid()->Opacity(), 0);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(Ext::IsRootElement(popup->TapGrid()));
  }
}

TEST_F(PopupControlTest, OpeningSlidesInFromTheAlignedSideOver200Milliseconds) {
  auto popup = Popup();
  popup->ShowOnRoot(false, HorizontalAlignment::Left, VerticalAlignment::Center, true);
  Settle();
  // No time has passed yet, so this is the start of the slide: left of its place by some distance,
  // with no vertical offset.
  EXPECT_LT(Transform(*popup)->TranslateX(), 0);
  EXPECT_DOUBLE_EQ(Transform(*popup)->TranslateY(), 0);
  Settle(milliseconds(200));
  EXPECT_DOUBLE_EQ(Transform(*popup)->TranslateX(), 0);
}

TEST_F(PopupControlTest, ABackgroundTapClosesButATapOnTheContentDoesNot) {
  // A message popup differs here in its background brush alone, alpha 0 instead of 100. The
  // transparent brush still has to catch the taps.
  for (bool isMessage : {false, true}) {
    auto popup = Popup();
    popup->IsMessage(isMessage);
    popup->CloseWithoutAnimation(true);
    popup->ShowOnRoot(false, HorizontalAlignment::Center, VerticalAlignment::Center, false);
    Settle();
    auto brush = std::dynamic_pointer_cast<SolidColorBrush>(popup->TapGrid()->Background());
    ASSERT_TRUE(brush);
    EXPECT_EQ(brush->Color().A, isMessage ? 0 : 100);
    // The middle of the window. The centred 100 × 50 popup covers x from 150 to 250 and y from 125
    // to 175, so this tap lands on its face, while (10, 10) below lands on the background.
    Tap({200, 150});
    EXPECT_TRUE(Ext::IsRootElement(popup->TapGrid()));
    popup->IsClosingByBackgroundTap(false);
    Tap({10, 10});
    EXPECT_TRUE(Ext::IsRootElement(popup->TapGrid()));
    popup->IsClosingByBackgroundTap(true);
    Tap({10, 10});
    EXPECT_FALSE(Ext::IsRootElement(popup->TapGrid()));
  }
}

TEST_F(PopupControlTest, AVetoedCloseLeavesTheBackgroundPresented) {
  for (bool animated : {true, false}) {
    auto popup = Popup();
    popup->CloseWithoutAnimation(!animated);
    // Setting Cancel in OnClose vetoes the close, which has to hold both with the animation and
    // without it.
    popup->OnClose.add([](const auto&, AppModel::OnCloseEventArgs& args) { args.Cancel = true; });
    popup->ShowOnRoot(false, HorizontalAlignment::Center, VerticalAlignment::Center, false);
    Settle();
    popup->Close();
    // Longer than the 300 ms an animated close takes, so a removal would have happened by now.
    Settle(milliseconds(400));
    EXPECT_TRUE(Ext::IsRootElement(popup->TapGrid()));
    // Takes the popup off the root although its OnClose handler would still veto a close.
    popup->RemoveFromRoot();
    EXPECT_FALSE(Ext::IsRootElement(popup->TapGrid()));
  }
}

TEST_F(PopupControlTest, EnterClosesWithOkAndTheBackRequestClosesAsHandled) {
  std::vector<bool> oks;
  auto popup = Popup();
  popup->CloseWithoutAnimation(true);
  popup->OnClose.add([&](const auto&, AppModel::OnCloseEventArgs& args) { oks.push_back(args.Ok); });
  popup->ShowOnRoot(false, HorizontalAlignment::Center, VerticalAlignment::Center, false);
  Settle();
  // Enter counts as agreement, so the close arguments carry Ok as true; a close by the back
  // request below carries false.
  Key(VirtualKey::Enter);
  EXPECT_EQ(oks, std::vector<bool>{true});
  EXPECT_FALSE(Ext::IsRootElement(popup->TapGrid()));

  auto second = Popup();
  second->CloseWithoutAnimation(true);
  second->OnClose.add([&](const auto&, AppModel::OnCloseEventArgs& args) { oks.push_back(args.Ok); });
  second->ShowOnRoot(false, HorizontalAlignment::Center, VerticalAlignment::Center, false);
  Settle();
  second->IsClosingByBackgroundTap(false);
  // While closing by background tap is off, the back request is left unhandled too and the popup
  // stays. The second request uses new arguments, so its Handled value cannot be left over from
  // this one.
  BackRequestedEventArgs kept;
  AppModel::AppModel::CurrentModel()->BackKeyPressed(nullptr, kept);
  EXPECT_FALSE(kept.Handled());
  second->IsClosingByBackgroundTap(true);
  BackRequestedEventArgs taken;
  AppModel::AppModel::CurrentModel()->BackKeyPressed(nullptr, taken);
  EXPECT_TRUE(taken.Handled());
  EXPECT_EQ(oks, (std::vector<bool>{true, false}));
  EXPECT_FALSE(Ext::IsRootElement(second->TapGrid()));
  // Once off the root it hears neither any more.
  Key(VirtualKey::Enter);
  EXPECT_EQ(oks.size(), 2u);
}

TEST_F(PopupControlTest, AFullScreenPopupFollowsTheWindowUntilItCloses) {
  auto popup = Popup();
  popup->CloseWithoutAnimation(true);
  popup->OnClose.add([](const auto&, AppModel::OnCloseEventArgs& args) { args.Cancel = true; });
  // The first argument asks for full screen, so the window's 400 × 300 replaces the 100 × 50 set
  // by Popup().
  popup->ShowOnRoot(true, HorizontalAlignment::Stretch, VerticalAlignment::Stretch, false);
  Settle();
  EXPECT_DOUBLE_EQ(popup->Width(), 400);
  EXPECT_DOUBLE_EQ(popup->Height(), 300);
  window->Resize({500, 350});
  Settle();
  EXPECT_DOUBLE_EQ(popup->Width(), 500);
  EXPECT_DOUBLE_EQ(popup->Height(), 350);
  // A vetoed close stays on the root but no longer follows the window.
  popup->Close();
  window->Resize({320, 200});
  Settle();
  EXPECT_TRUE(Ext::IsRootElement(popup->TapGrid()));
  // Still the width from the resize before Close, although the window is now 320 wide.
  EXPECT_DOUBLE_EQ(popup->Width(), 500);
}

TEST_F(PopupControlTest, ActivationWithoutAShellModelFails) {
  auto popup = Popup();
  // Goes back to the state before SetUp, in which there is no shell model.
  saved.Restore();
  // TearDown restores this member again, so it gets a new snapshot, this time of the state without
  // a shell model.
  saved = Platform::Runtime::GlobalSlots::SaveAll();
  EXPECT_THROW(popup->RootGridItemActived(popup->TapGrid()), Platform::Runtime::ArgumentNullException);
  EXPECT_THROW(popup->RootGridItemDeactived(popup->TapGrid()), Platform::Runtime::ArgumentNullException);
}

// The named button of what the window shows now.
std::shared_ptr<Button> FindButton(const std::string& name) {
  // Searches the whole content tree and gives null when nothing has that name, so callers assert
  // the result before using it.
  for (const auto& button :
       Lumiva::FrameworkElementExtensions::GetChildrenRecursive<Button>(Window::Current()->Content()))
    if (button->Name() == name) return button;
  return nullptr;
}

TEST_F(PopupControlTest, EveryWayOfClosingTheConfirmationAnswersAndFreesIt) {
  struct Case {
    std::string how;
    ConfirmActionPopup::Answer answer;
  };
  // The answer has three states: true, false and none. Enter gives none although PopupControl
  // closes with Ok on that key, because only the two answer buttons decide.
  const Case cases[] = {{"btnConfirm", true}, {"btnConfirm_no", false}, {"btnCancel", std::nullopt},
                        {"tap", std::nullopt}, {"back", std::nullopt},  {"enter", std::nullopt}};
  for (const auto& c : cases) {
    auto shown = ConfirmActionPopup::Show("Title", "Yes", "No", "Cancel", true);
    Settle();
    ASSERT_TRUE(ConfirmActionPopup::IsOpen());
    auto view = FindButton("btnConfirm");
    ASSERT_TRUE(view);
    // Show returns just a task, so the popup is found by climbing up from one of its buttons.
    auto popup = Lumiva::FrameworkElementExtensions::GetParentOfType<PopupControl>(view);
    ASSERT_TRUE(popup);
    // Centred and already in place: no open animation.
    EXPECT_EQ(popup->HorizontalAlignment(), HorizontalAlignment::Center);
    EXPECT_EQ(popup->VerticalAlignment(), VerticalAlignment::Center);
    EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<CompositeTransform>(popup->RenderTransform())->TranslateX(), 0);
    // One confirmation can be open at a time. A second request completes at once without an answer
    // and leaves the first one waiting for its own.
    auto second = ConfirmActionPopup::Show("Again", "OK", "Cancel");
    Settle();
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(second.Result(), std::nullopt);

    if (c.how == "tap") Tap({5, 5});
    else if (c.how == "back") {
      BackRequestedEventArgs args;
      AppModel::AppModel::CurrentModel()->BackKeyPressed(nullptr, args);
    } else if (c.how == "enter") Key(VirtualKey::Enter);
    else {
      auto button = FindButton(c.how);
      ASSERT_TRUE(button) << c.how;
      Size size = button->RenderSize();
      // Maps the button's own rectangle to window coordinates, which Tap expects. Bounds that
      // start at 120 and are 60 wide give a tap at x = 150.
      Rect bounds = button->TransformToVisual(nullptr)->TransformBounds(Rect(0, 0, size.Width, size.Height));
      ASSERT_GT(bounds.Width, 0) << c.how;
      Tap({bounds.X + bounds.Width / 2, bounds.Y + bounds.Height / 2});
    }
    // A centred popup slides out to the right, so its offset ends at one full width. The pointer
    // held here keeps the popup readable after it has left the tree.
    if (c.how == "btnConfirm") {
      Settle(milliseconds(200));
      EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<CompositeTransform>(popup->RenderTransform())->TranslateX(),
                       popup->ActualWidth());
    }
    // Gives the closes by back request and Enter the time to finish, as those two do not move the
    // clock themselves.
    Settle(milliseconds(300));
    ASSERT_TRUE(shown.IsCompleted()) << c.how;
    EXPECT_EQ(shown.Result(), c.answer) << c.how;
    EXPECT_FALSE(ConfirmActionPopup::IsOpen()) << c.how;
    EXPECT_TRUE(Lumiva::FrameworkElementExtensions::GetChildrenRecursive<Button>(Window::Current()->Content()).empty())
        << c.how;
  }
}

}  // namespace

namespace {

TEST_F(PopupControlTest, TheConfirmationShowsOnlyTheRowsAndButtonsItHasTextsFor) {
  using Lumiva::FrameworkElementExtensions;
  // A name that is not found is reported as a failure here, since the false returned would
  // otherwise satisfy the checks for hidden elements.
  auto visible = [](const std::string& name) {
    for (const auto& element : FrameworkElementExtensions::GetChildrenRecursive<FrameworkElement>(
             Window::Current()->Content()))
      if (element->Name() == name) return element->Visibility() == Visibility::Visible;
    ADD_FAILURE() << "no " << name;
    return false;
  };
  auto asked = std::make_shared<std::vector<Platform::Threading::Task<ConfirmActionPopup::Answer>>>();
  // Each entry pairs a call with the names that must be visible and then those that must be
  // hidden. An empty text hides its element, and so does a final false for the cancel button, even
  // with a text given.
  const std::vector<std::pair<std::function<void()>, std::pair<std::vector<std::string>, std::vector<std::string>>>>
      cases = {
          {[&] { asked->push_back(ConfirmActionPopup::Show("T", "OK", "Cancel")); },
           {{"gTitle", "btnConfirm", "btnCancel"}, {"gMessage", "btnConfirm_no"}}},
          {[&] { asked->push_back(ConfirmActionPopup::Show("T", "Body", "OK", "")); },
           {{"gTitle", "gMessage", "btnConfirm"}, {"btnConfirm_no", "btnCancel"}}},
          {[&] { asked->push_back(ConfirmActionPopup::Show("", "Yes", "No", "Cancel", false)); },
           {{"btnConfirm", "btnConfirm_no"}, {"gTitle", "gMessage", "btnCancel"}}},
      };
  for (const auto& [show, names] : cases) {
    show();
    Settle();
    for (const auto& name : names.first) EXPECT_TRUE(visible(name)) << name;
    for (const auto& name : names.second) EXPECT_FALSE(visible(name)) << name;
    // Closes this confirmation before the next round; with one still open, the next Show would
    // return without showing anything.
    Key(VirtualKey::Enter);
    Settle(milliseconds(300));
    ASSERT_TRUE(asked->back().IsCompleted());
  }
  // "Cancel" in the three-text form is the localized cancel text.
  asked->push_back(ConfirmActionPopup::Show("T", "OK", "Cancel"));
  Settle();
  auto cancel = FindButton("btnCancel");
  ASSERT_TRUE(cancel);
  // Falls back to the literal text when the resources have no entry for the key, so the test does
  // not depend on a loaded language.
  EXPECT_EQ(cancel->Content().As<std::string>(),
            LocalizeRes::LocalizedStrings::GetLocalizedResourceByKey("gen_cancel").value_or("Cancel"));
}

}  // namespace
