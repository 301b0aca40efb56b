/*
 * Drives a content dialog the way a user would, with taps, keys and the pointer's back button, and
 * checks the result its ShowAsync task delivers. The fixture puts a page under the dialog and
 * counts the taps and back requests that get past it. A test opens the dialog, acts on it, and
 * then reads the task, running the dispatcher in between because opening and closing finish in
 * queued work. Handlers capture local flags by reference, so a test can change their answer
 * between two attempts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/popups/ContentDialog.h"
#include "platform/ui/media/GeneralTransform.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/popups/PopupRoot.h"
#include "platform/ui/core/RoutedEventArgs.h"
#include "platform/ui/input/TappedRoutedEventArgs.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "tests/platform/ui/UiTest.h"

using namespace Platform::UI;
using Platform::Threading::Task;

namespace {

class DialogTest : public Lumiva::Testing::UiTest {
 protected:
  // The base set-up comes first, since the window used below comes from it. The three button texts
  // are given here because a button with an empty text is hidden, and a test that wants fewer
  // buttons clears them again.
  void SetUp() override {
    UiTest::SetUp();
    page = Box();
    page->Tapped.add([this](const auto&, TappedRoutedEventArgs&) { ++pageTaps; });
    Show(page);
    dialog = std::make_shared<ContentDialog>();
    dialog->Title(std::string("Title"));
    dialog->PrimaryButtonText("Yes");
    dialog->SecondaryButtonText("No");
    dialog->CloseButtonText("Cancel");
    window->BackRequested.add([this](const auto&, BackRequestedEventArgs&) { ++backRequests; });
  }

  // Runs the dispatcher before returning, so the buttons are in the tree and have a size when
  // Click looks for them. The task is handed back unfinished; it completes when the dialog closes.
  Task<ContentDialogResult> Open() {
    auto shown = dialog->ShowAsync();
    dispatcher->RunUntilIdle();
    return shown;
  }

  // Searches the dialog's own visual tree and returns null when no button has that name. A
  // collapsed button is still found, which the test on empty texts relies on.
  std::shared_ptr<Button> ButtonNamed(const std::string& name) {
    for (const auto& element : VisualTreeHelper::GetDescendants(*dialog))
      if (auto button = std::dynamic_pointer_cast<Button>(element); button && button->Name() == name) return button;
    return nullptr;
  }

  // A failed ASSERT here leaves this helper but not the calling test, which goes on to its own
  // checks. The width check catches a button that is hidden or not laid out, where a tap at the
  // centre would hit something else.
  void Click(const std::string& name) {
    auto button = ButtonNamed(name);
    ASSERT_TRUE(button);
    Rect bounds = Bounds(*button);
    ASSERT_GT(bounds.Width, 0);
    Tap({bounds.X + bounds.Width / 2, bounds.Y + bounds.Height / 2});
    dispatcher->RunUntilIdle();
  }

  std::shared_ptr<Border> page;
  std::shared_ptr<ContentDialog> dialog;
  // Taps that reached the page; it must not grow while a dialog is open.
  int pageTaps = 0;
  int backRequests = 0;
};

// One dialog is shown three times in a row, so this also proves that it can be opened again after
// closing.
TEST_F(DialogTest, EachButtonGivesItsResult) {
  const std::pair<const char*, ContentDialogResult> cases[] = {
      {"PrimaryButton", ContentDialogResult::Primary},
      {"SecondaryButton", ContentDialogResult::Secondary},
      {"CloseButton", ContentDialogResult::None},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    std::vector<ContentDialogResult> closed;
    auto token = dialog->Closed.add([&](const auto&, const ContentDialogClosedEventArgs& args) { closed.push_back(args.Result()); });
    auto shown = Open();
    Click(name);
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(shown.Result(), expected);
    EXPECT_EQ(closed, std::vector<ContentDialogResult>{expected});
    EXPECT_TRUE(window->Popups().Empty());
    // The handler refers to this round's `closed` vector, so it has to go before the vector does;
    // otherwise the next round would write to a dead object.
    dialog->Closed.remove(token);
  }
}

TEST_F(DialogTest, ACancelledClickKeepsTheDialogOpenEvenAfterADeferral) {
  std::shared_ptr<Deferral> deferral;
  bool cancel = true;
  dialog->PrimaryButtonClick.add([&](const auto&, ContentDialogButtonClickEventArgs& args) {
    // Taking a deferral keeps the click undecided after the handler returns, until the test
    // completes it. The cancel flag is read at each click, so the same handler refuses the first
    // and accepts the second.
    deferral = args.GetDeferral();
    args.Cancel(cancel);
  });
  auto shown = Open();
  Click("PrimaryButton");
  EXPECT_FALSE(shown.IsCompleted()) << "the click waits on its deferral";
  deferral->Complete();
  dispatcher->RunUntilIdle();
  // Completing the deferral only lets the decision go ahead, and that decision was to cancel, so
  // the dialog is still open.
  EXPECT_FALSE(shown.IsCompleted());
  EXPECT_TRUE(dialog->IsOpen());

  cancel = false;
  Click("PrimaryButton");
  // The second click replaced the stored deferral with its own, so this completes the new one.
  deferral->Complete();
  EXPECT_EQ(Await(shown), ContentDialogResult::Primary);
}

TEST_F(DialogTest, EscapeClosesWithNoneUnlessClosingCancels) {
  bool refuse = true;
  std::vector<ContentDialogResult> asked;
  dialog->Closing.add([&](const auto&, ContentDialogClosingEventArgs& args) {
    // Recorded before the answer is given, so refused attempts count too: two Escapes leave two
    // None entries.
    asked.push_back(args.Result());
    // A dialog that closes only through its buttons.
    if (args.Result() == ContentDialogResult::None) args.Cancel(refuse);
  });
  auto shown = Open();
  Input().KeyDown(VirtualKey::Escape);
  Input().KeyUp(VirtualKey::Escape);
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(shown.IsCompleted());
  // Even a refused Escape is used up by the dialog and does not become a back request for the
  // window.
  EXPECT_EQ(backRequests, 0) << "the dialog took the Escape";

  refuse = false;
  Input().KeyDown(VirtualKey::Escape);
  EXPECT_EQ(Await(shown), ContentDialogResult::None);
  EXPECT_EQ(asked, (std::vector<ContentDialogResult>{ContentDialogResult::None, ContentDialogResult::None}));
  EXPECT_EQ(backRequests, 0);
}

TEST_F(DialogTest, InputBelowTheDialogReachesNothingAndFocusComesBack) {
  auto grid = std::make_shared<Grid>();
  auto button = std::make_shared<Button>();
  // The button covers 50 by 30 in the page's top left corner, so a tap at (5, 5) would land on it
  // if the dialog's layer did not take it, and one at (200, 200) misses it and hits the page.
  button->Width(50);
  button->Height(30);
  button->HorizontalAlignment(HorizontalAlignment::Left);
  button->VerticalAlignment(VerticalAlignment::Top);
  int keys = 0;
  button->KeyDown.add([&](const auto&, auto&) { ++keys; });
  page->Child(grid);
  grid->Children().Append(button);
  dispatcher->RunUntilIdle();
  ASSERT_TRUE(button->Focus(FocusState::Keyboard));

  auto shown = Open();
  EXPECT_NE(Input().FocusedElement(), button);
  Tap({5, 5});
  Input().KeyDown(VirtualKey::A);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(pageTaps, 0);
  EXPECT_EQ(keys, 0);
  // Asks for the elements at the same point. The page is still among them, since it has not left
  // the tree, but something above it comes first, and that is what takes the input.
  auto hits = VisualTreeHelper::FindElementsInHostCoordinates({5, 5}, page);
  ASSERT_FALSE(hits.empty());
  EXPECT_FALSE(std::find(hits.begin(), hits.end(), page) == hits.end());
  EXPECT_NE(hits.front(), page) << "the dialog's layer is listed first";

  dialog->Hide();
  EXPECT_EQ(Await(shown), ContentDialogResult::None);
  // The button had the focus before the dialog opened and gets it back when the dialog closes.
  EXPECT_EQ(Input().FocusedElement(), button);
  Tap({200, 200});
  EXPECT_EQ(pageTaps, 1);
}

TEST_F(DialogTest, ASecondDialogFailsAndTheFirstStays) {
  auto shown = Open();
  auto other = std::make_shared<ContentDialog>();
  try {
    (void)other->ShowAsync();
    // FAIL records the failure and returns; it throws nothing, so the handler below cannot swallow
    // it.
    FAIL() << "a second dialog opened";
  } catch (const Platform::Runtime::InvalidOperationException& error) {
    EXPECT_STREQ(error.what(), "Only a single ContentDialog can be open at any time.");
  }
  // The open dialog refuses a second ShowAsync too, and neither refusal disturbs the first call's
  // task, which still gets its result below.
  EXPECT_THROW((void)dialog->ShowAsync(), Platform::Runtime::InvalidOperationException);
  EXPECT_TRUE(dialog->IsOpen());
  EXPECT_FALSE(other->IsOpen());
  Click("SecondaryButton");
  EXPECT_EQ(Await(shown), ContentDialogResult::Secondary);
}

TEST_F(DialogTest, EnterPressesTheDefaultButton) {
  dialog->DefaultButton(ContentDialogButton::Secondary);
  auto shown = Open();
  // Opening moves the focus to the default button, so Enter works without a tap or a Tab first.
  EXPECT_EQ(Input().FocusedElement(), ButtonNamed("SecondaryButton"));
  Input().KeyDown(VirtualKey::Enter);
  EXPECT_EQ(Await(shown), ContentDialogResult::Secondary);
}

TEST_F(DialogTest, AnEmptyButtonTextHidesTheButton) {
  dialog->SecondaryButtonText("");
  dialog->CloseButtonText("");
  auto shown = Open();
  // The buttons stay in the tree and are collapsed, so the lookup still finds them.
  EXPECT_EQ(ButtonNamed("SecondaryButton")->Visibility(), Visibility::Collapsed);
  EXPECT_EQ(ButtonNamed("CloseButton")->Visibility(), Visibility::Collapsed);
  EXPECT_EQ(ButtonNamed("PrimaryButton")->Visibility(), Visibility::Visible);
  Click("PrimaryButton");
  EXPECT_EQ(Await(shown), ContentDialogResult::Primary);
}

TEST_F(DialogTest, ClosingTheWindowAnswersTheCaller) {
  // This handler refuses to close whatever the reason. Closing the window must finish the task all
  // the same, with None, or the caller would wait for ever.
  dialog->Closing.add([](const auto&, ContentDialogClosingEventArgs& args) { args.Cancel(true); });
  auto shown = Open();
  window->Close();
  dispatcher->RunUntilIdle();
  ASSERT_TRUE(shown.IsCompleted());
  EXPECT_EQ(shown.Result(), ContentDialogResult::None);
}

TEST_F(DialogTest, ThePointerBackButtonRaisesTheBackRequestButNotUnderADialog) {
  // With no dialog open the press and release raise one request; under the dialog the same button
  // leaves the count at 1.
  Press({5, 5}, PointerButton::XButton1);
  Release({5, 5}, PointerButton::XButton1);
  EXPECT_EQ(backRequests, 1);
  auto shown = Open();
  Press({5, 5}, PointerButton::XButton1);
  EXPECT_EQ(backRequests, 1);
  dialog->Hide();
  // Lets the dialog finish closing before the fixture is taken down.
  Await(shown);
}

}  // namespace
