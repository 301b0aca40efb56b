/*
 * Shows one dialog in a launched shell and checks the answer a showing gives, whether it ends by a
 * tapped button, the shell's back request or a direct close. Ask starts a showing and returns its
 * task, Click taps a button by its part name, and the task is then read with no dispatcher run in
 * the test between tap and answer. The dialog object lives for the whole test, so a second Ask
 * works after the first answer and fails while the first is pending.
 */
#include <gtest/gtest.h>

#include <memory>

#include "pages/Views/ConfirmationDialogView.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/media/GeneralTransform.h"
#include "platform/ui/core/RoutedEventArgs.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/window/DisplayInformation.h"
#include "platform/ui/window/Window.h"
#include "platform/ui/window/WindowEventArgs.h"
#include "shell/AppModel.h"
#include "shell/AppModel/RootGridPresenter.h"
#include "strings/LocalizedStrings.h"
#include "tests/support/AppFolders.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/GlobalSlots.h"
#include "tests/support/Taps.h"
#include "NetworkTesting.h"

namespace {

using LumivaPro::Views::ConfirmationDialogResult;
using LumivaPro::Views::ConfirmationDialogView;
using Platform::UI::Button;
using Platform::UI::XamlReader;

// A launched shell in an 800 × 600 window.
class ConfirmationDialogTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    Lumiva::Testing::InitAppModel();
    window = Platform::UI::Window::Create({800, 600});
    ::AppModel::AppModel::CurrentModel()->Launch(std::make_shared<Platform::UI::Frame>());
    dispatcher->RunUntilIdle();
    dialog = ConfirmationDialogView::Create();
  }
  void TearDown() override {
    // A test that stopped at a failed assertion may leave the dialog open; this ends that showing
    // while the window still exists.
    dialog->CloseDialog(ConfirmationDialogResult::None);
    dispatcher->RunUntilIdle();
    window.reset();
    DispatcherTest::TearDown();
  }

  // Passes string keys, not texts, and returns the task unawaited, because the test itself
  // supplies the answer. The layout gives the buttons their places, without which a tap has no
  // point to hit.
  Platform::Threading::Task<ConfirmationDialogResult> Ask() {
    auto answer = dialog->ShowAsync("win_want_to_apply_changes_question", "gen_save", "windows_dont_save", "gen_cancel");
    window->UpdateLayout();
    return answer;
  }
  // A tap on the named button; false when it is not on screen.
  bool Click(const char* name) { return Lumiva::Testing::TapCentre(*XamlReader::GetPart<Button>(*dialog, name)); }
  bool InRootGrid() const {
    return dialog->VisualParent() != nullptr;
  }

  // Members are destroyed in reverse order, so the slots declared first are the last to go, after
  // the window and the dialog.
  Lumiva::Testing::RestoreGlobalSlots slots;
  Lumiva::Testing::AppFolders folders;
  std::shared_ptr<Platform::UI::Window> window;
  std::shared_ptr<ConfirmationDialogView> dialog;
};

TEST_F(ConfirmationDialogTest, EachButtonGivesItsAnswerAndTheDialogLeavesTheRootGrid) {
  struct Row {
    const char* button;
    ConfirmationDialogResult result;
  };
  // One dialog serves all four rows, so the later passes also show that an answered dialog can
  // open again. The window's close button counts as Cancel, not as a separate answer.
  for (const auto& row : {Row{"ConfirmButton", ConfirmationDialogResult::Confirm},
                          Row{"DiscartButton", ConfirmationDialogResult::Discard},
                          Row{"CancelButton", ConfirmationDialogResult::Cancel},
                          Row{"CloseWindowButton", ConfirmationDialogResult::Cancel}}) {
    auto answer = Ask();
    EXPECT_TRUE(InRootGrid());
    EXPECT_GT(window->OverlayCount(), 0) << "an overlay while shown";
    EXPECT_EQ(dialog->Visibility(), Platform::UI::Visibility::Visible);
    EXPECT_TRUE(Click(row.button)) << row.button;
    ASSERT_TRUE(answer.IsCompleted()) << row.button;
    EXPECT_EQ(answer.Result(), row.result) << row.button;
    EXPECT_FALSE(InRootGrid()) << row.button;
    EXPECT_EQ(window->OverlayCount(), 0);
  }
}

TEST_F(ConfirmationDialogTest, TheBackRequestCancelsAndStaleButtonsDoNothing) {
  auto answer = Ask();
  Platform::UI::BackRequestedEventArgs back;
  ::AppModel::AppModel::CurrentModel()->BackKeyPressed(nullptr, back);
  EXPECT_TRUE(back.Handled());
  ASSERT_TRUE(answer.IsCompleted());
  EXPECT_EQ(answer.Result(), ConfirmationDialogResult::Cancel);

  // The tap may find nothing, so its result is ignored. Raising Click directly then skips the hit
  // test, so a handler still attached would run.
  Click("ConfirmButton");
  Platform::UI::RoutedEventArgs click;
  XamlReader::GetPart<Button>(*dialog, "ConfirmButton")->Click(nullptr, click);
  Platform::UI::BackRequestedEventArgs later;
  ::AppModel::AppModel::CurrentModel()->BackKeyPressed(nullptr, later);
  EXPECT_FALSE(later.Handled()) << "a closed dialog no longer answers the back request";
  EXPECT_FALSE(InRootGrid());
}

TEST_F(ConfirmationDialogTest, TheTextsAreLocalizedAndTheBackdropCoversTheWindowAtAnyScale) {
  // 192 dpi is twice 96, hence the scale 2.0. Sizes stay in view units: the 800 × 600 window still
  // needs a backdrop of 800 × 600, not 1600 × 1200.
  Platform::UI::DisplayInformation::GetForCurrentView()->Update(192, 2.0);
  auto answer = Ask();
  EXPECT_EQ(dialog->InformationMessage()->Text(), "Do you want to apply changes?");
  EXPECT_EQ(XamlReader::GetPart<Button>(*dialog, "DiscartButton")->Content().As<std::string>(), "Don't save");
  EXPECT_EQ(dialog->BackgroundView()->ActualWidth(), 800);
  EXPECT_EQ(dialog->BackgroundView()->ActualHeight(), 600);
  dialog->CloseDialog(ConfirmationDialogResult::Confirm);
  dialog->CloseDialog(ConfirmationDialogResult::Discard);
  EXPECT_EQ(answer.Result(), ConfirmationDialogResult::Confirm) << "answered once";
  // Puts the shared display information back, so that the doubled scale does not reach later
  // tests.
  Platform::UI::DisplayInformation::GetForCurrentView()->Update(96, 1.0);
}

TEST_F(ConfirmationDialogTest, ASecondShowingFailsAndLeavesTheFirstIntact) {
  auto first = Ask();
  auto second = Ask();
  // The refusal arrives through the returned task, already completed, and is thrown at the await
  // rather than from ShowAsync.
  ASSERT_TRUE(second.IsCompleted());
  EXPECT_THROW(Await(second), Platform::Runtime::InvalidOperationException);
  EXPECT_FALSE(first.IsCompleted());
  EXPECT_TRUE(InRootGrid());
  EXPECT_TRUE(Click("DiscartButton"));
  EXPECT_EQ(first.Result(), ConfirmationDialogResult::Discard);
}

}  // namespace
