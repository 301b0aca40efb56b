// The shared test helpers for what is built on the shell, each against the real thing it stands
// in for or reads.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/GlobalSlot.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/window/Window.h"
#include "shell/AppModel.h"
#include "shell/AppModel/RootGridPresenterExt.h"
#include "shell/ServiceLocator.h"
#include "shell/controls/ConfirmActionPopup.h"
#include "tests/support/AppFolders.h"
#include "tests/support/ConfirmationButtons.h"
#include "tests/support/DispatcherTest.h"
#include "tests/support/LoadingIndicatorReader.h"
#include "tests/support/RecordingDialogService.h"

namespace {

using Lumiva::Controls::ConfirmActionPopup;
using Lumiva::Testing::ConfirmationButton;
using Platform::Runtime::Value;

// Gives each test a window and a launched AppModel on the base fixture's dispatcher, and puts the
// global slots back afterwards.
class ShellTestSupportTest : public Lumiva::Testing::DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    // Taken before the window and the model exist, so Restore brings back the slots as they were
    // without them.
    saved = Platform::Runtime::GlobalSlots::SaveAll();
    window = Platform::UI::Window::Create({400, 300});
    AppModel::AppModel::Init(nullptr, Platform::Runtime::PlatformKind::Windows);
    AppModel::AppModel::CurrentModel()->Launch(std::make_shared<Platform::UI::Frame>());
    // Finishes work queued by the launch, so tests start with an idle dispatcher.
    dispatcher->RunUntilIdle();
  }
  void TearDown() override {
    // The slots go back first, while the window still exists; the base is torn down last because
    // SetUp started it first.
    saved.Restore();
    window.reset();
    DispatcherTest::TearDown();
  }

  // As a member it is constructed before SetUp runs, so the folders are in place when the model
  // starts.
  Lumiva::Testing::AppFolders folders;
  Platform::Runtime::GlobalSlots::Saved saved;
  std::shared_ptr<Platform::UI::Window> window;
};

TEST_F(ShellTestSupportTest, PressingAConfirmationButtonAnswersTheRealPopup) {
  EXPECT_FALSE(Lumiva::Testing::OpenConfirmation());
  EXPECT_FALSE(Lumiva::Testing::PressConfirmationButton(ConfirmationButton::Confirm)) << "nothing open";
  // Answer has three states: true for Confirm, false for No and an empty optional for Cancel.
  struct Row {
    ConfirmationButton button;
    ConfirmActionPopup::Answer answer;
  };
  for (const auto& row : {Row{ConfirmationButton::Confirm, true}, Row{ConfirmationButton::No, false},
                          Row{ConfirmationButton::Cancel, std::nullopt}}) {
    auto asked = ConfirmActionPopup::Show("Leave?", "Yes", "No", "Stay", true);
    auto shown = Lumiva::Testing::OpenConfirmation();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->TitleText, "Leave?");
    // The first argument of Show became the title and no message was passed, so this text stays
    // empty.
    EXPECT_EQ(shown->MessageText, "");
    EXPECT_EQ(shown->ConfirmText, "Yes");
    EXPECT_EQ(shown->ConfirmText_no, "No");
    EXPECT_EQ(shown->CancelText, "Stay");
    ASSERT_TRUE(Lumiva::Testing::PressConfirmationButton(row.button));
    // Pressing completes the task at once; the dispatcher is not run in between.
    ASSERT_TRUE(asked.IsCompleted());
    EXPECT_EQ(asked.Result(), row.answer);
    EXPECT_FALSE(Lumiva::Testing::OpenConfirmation()) << "answered, even while it slides out";
    // Gives the slide-out 300 ms of dispatcher time before the next round opens another popup.
    dispatcher->AdvanceTime(std::chrono::milliseconds(300));
  }
  auto withoutNo = ConfirmActionPopup::Show("Sure?", "OK", "Cancel");
  // A failed press must not answer the popup: the task stays pending and Confirm still works
  // afterwards.
  EXPECT_FALSE(Lumiva::Testing::PressConfirmationButton(ConfirmationButton::No)) << "a hidden button";
  EXPECT_EQ(Lumiva::Testing::OpenConfirmation()->ConfirmText_no, "");
  EXPECT_FALSE(withoutNo.IsCompleted());
  ASSERT_TRUE(Lumiva::Testing::PressConfirmationButton(ConfirmationButton::Confirm));
  EXPECT_EQ(withoutNo.Result(), true);
}

TEST_F(ShellTestSupportTest, TheLoadingReaderFollowsThePresentersIndicator) {
  using Ext = AppModel::RootGridPresenterLoadingExt;
  Lumiva::Testing::LoadingIndicatorReader indicator;
  EXPECT_FALSE(indicator.IsShown());
  EXPECT_EQ(indicator.TimesShown(), 0);
  // Each round opens two overlapping requests. The second round proves that the shown count grows
  // by one per appearance, not per request: after four requests it is 2.
  for (int round = 1; round <= 2; ++round) {
    auto first = Ext::ShowLoadingUntilCanceled(std::string("first"), {}, AppModel::LoadingState::Top);
    auto second = Ext::ShowLoadingUntilCanceled(std::string("second"), {}, AppModel::LoadingState::Bottom);
    EXPECT_TRUE(indicator.IsShown());
    // The request that made the indicator appear keeps its position when the second one, asking
    // for the bottom, joins.
    EXPECT_EQ(indicator.Position(), AppModel::LoadingState::Top);
    EXPECT_EQ(indicator.OpenRequests(), 2u);
    // One request is still open after this, so the indicator stays; only the second cancel hides
    // it.
    first.Cancel();
    EXPECT_TRUE(indicator.IsShown());
    second.Cancel();
    EXPECT_FALSE(indicator.IsShown());
    EXPECT_EQ(indicator.OpenRequests(), 0u);
    EXPECT_EQ(indicator.TimesShown(), round);
  }
}

TEST_F(ShellTestSupportTest, TheRecordingDialogServiceIsWhatTheLocatorGivesAndClosesOnRequest) {
  auto dialogs = std::make_shared<Lumiva::Testing::RecordingDialogService>();
  Platform::Runtime::ServiceCollection services;
  // The recording service must be in the collection before Configure, so that it takes the place
  // of the table's row.
  dialogs->AddTo(services);
  LumivaPro::ServiceLocator::Configure(services);
  // Drops any locator made earlier, since Current would otherwise return that one.
  LumivaPro::ServiceLocator::DisposeCurrent();
  auto resolved = LumivaPro::ServiceLocator::Current()->GetService<Lumiva::Services::IDialogService>();
  // The cast gives the address of the interface part, which may differ from that of the whole
  // object.
  EXPECT_EQ(resolved.get(), static_cast<Lumiva::Services::IDialogService*>(dialogs.get()));

  auto first = resolved->ShowAsync("First", Value(std::string("p")));
  auto second = resolved->ShowAsync("Second", Value());
  ASSERT_EQ(dialogs->Shown().size(), 2u);
  EXPECT_EQ(dialogs->Shown()[0].Kind, "First");
  EXPECT_EQ(dialogs->Shown()[0].Parameter.As<std::string>(), "p");
  EXPECT_EQ(dialogs->OpenCount(), 2u);
  // Close answers the dialog opened first: 7 goes to the first task while the second stays
  // pending. The next call, without a value, completes the second, and a third finds nothing and
  // returns false.
  EXPECT_TRUE(dialogs->Close(Value(7)));
  ASSERT_TRUE(first.IsCompleted());
  EXPECT_EQ(first.Result().As<int>(), 7);
  EXPECT_FALSE(second.IsCompleted());
  EXPECT_TRUE(dialogs->Close());
  EXPECT_TRUE(second.IsCompleted());
  EXPECT_FALSE(dialogs->Close()) << "none open";
  // This fixture's TearDown does not dispose the locator, so the test does it to keep the
  // recording service from reaching later tests.
  LumivaPro::ServiceLocator::DisposeCurrent();
}

}  // namespace
