#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/Event.h"
#include "platform/threading/Task.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/text/TextBlock.h"

namespace AppModel {
class RootGridPresenter;
}

namespace LumivaPro::Views {

enum class ConfirmationDialogResult : std::int32_t { None = 0, Cancel = 1, Confirm = 2, Discard = 3 };

// An in-window three-way question (confirm, discard, cancel) placed in the shell's root grid over
// the page while it is shown, with a backdrop that takes the page's pointer input. The close mark
// and the back request answer Cancel. One question at a time; the window counts the dialog as an
// overlay while it shows. User-interface thread.
class ConfirmationDialogView : public Platform::UI::UserControl {
 public:
  static std::shared_ptr<ConfirmationDialogView> Create();

  // The four texts are text keys. Fails with "Model not initialized" without an application model,
  // and with an invalid-operation error while a question is open (which stays as it was).
  Platform::Threading::Task<ConfirmationDialogResult> ShowAsync(std::string localizedMessage,
                                                               std::string localizedConfirmText_Yes,
                                                               std::string localizedConfirmText_no,
                                                               std::string localizedCancelText);
  // Takes the dialog away and answers the open question; without one it does nothing.
  void CloseDialog(ConfirmationDialogResult result);
  bool IsShown() const noexcept { return tcs.has_value(); }

  const std::shared_ptr<Platform::UI::Border>& BackgroundView() const noexcept { return backgroundView_; }
  const std::shared_ptr<Platform::UI::TextBlock>& InformationMessage() const noexcept { return informationMessage_; }

 private:
  void Subscribe();
  void Unsubscribe();

  std::optional<Platform::Threading::TaskCompletionSource<ConfirmationDialogResult>> tcs;
  std::shared_ptr<Platform::UI::Border> backgroundView_;
  std::shared_ptr<Platform::UI::FrameworkElement> confirmationDialogControl_;
  std::shared_ptr<Platform::UI::TextBlock> informationMessage_;
  std::shared_ptr<Platform::UI::Button> confirmButton_;
  std::shared_ptr<Platform::UI::Button> discartButton_;
  std::shared_ptr<Platform::UI::Button> cancelButton_;
  std::shared_ptr<Platform::UI::Button> closeWindowButton_;
  std::weak_ptr<::AppModel::RootGridPresenter> presenter_;
  Platform::Runtime::EventToken confirmToken_{}, discardToken_{}, cancelToken_{}, closeToken_{}, backToken_{};
  std::shared_ptr<void> overlay_;
};

}  // namespace LumivaPro::Views
