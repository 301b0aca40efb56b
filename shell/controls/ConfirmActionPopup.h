#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/threading/Task.h"

namespace Lumiva::Controls {

// The application's confirmation question: a title, an optional message and up to three buttons,
// answered true (confirm), false ("no") or undetermined (cancel, or not shown). At most one is
// open; asking while one is open answers undetermined at once. User-interface thread only.
//
// The question is shown by the registered presenter (a scripted one in tests), else by the shell's
// own popup on the root presenter, where a background tap, the back request and Enter answer
// undetermined. Without a root presenter nothing is shown and the answer is undetermined, so that
// no caller ever waits for ever.
class ConfirmActionPopup final {
 public:
  using Answer = std::optional<bool>;

  // What one question shows; an empty text hides its row or button.
  struct Question {
    std::string TitleText;
    std::string MessageText;
    std::string ConfirmText;
    std::string ConfirmText_no;
    std::string CancelText;
  };
  using Presenter = std::function<Platform::Threading::Task<Answer>(const Question&)>;

  ConfirmActionPopup() = delete;

  // A cancel text of exactly "Cancel" becomes the text of "gen_cancel".
  static Platform::Threading::Task<Answer> Show(std::string titleText, std::string confirmText, std::string cancelText);
  static Platform::Threading::Task<Answer> Show(std::string titleText, std::string messageText, std::string confirmText,
                                                std::string cancelText);
  // Without `hascancel` the cancel button is hidden.
  static Platform::Threading::Task<Answer> Show(std::string titleText, std::string confirmTextYes,
                                                std::string confirmTextNo, std::string cancelText, bool hascancel);

  // A confirmation is open now.
  static bool IsOpen();
  // Replaces the presenter (none: the shell's own popup); returns the one it replaced.
  static Presenter SetPresenter(Presenter presenter);

 private:
  static Platform::Threading::Task<Answer> Ask(Question question);
};

}  // namespace Lumiva::Controls
