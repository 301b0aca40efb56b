#pragma once

#include <memory>
#include <string_view>

#include "network/forms/ChangePasswordModel.h"
#include "platform/runtime/Object.h"
#include "platform/threading/Task.h"
#include "platform/ui/popups/ContentDialog.h"

namespace LumivaPro::Network {

// Backs the dialog that sets a new password after a Microsoft-account sign-in: it checks the
// form, sends the new password to the backend and keeps the dialog open until a change worked or
// the user chose to close it. User-interface thread.
class ChangePasswordViewModel : public Platform::Runtime::Object {
 public:
  // The kind under which the pages register the dialog with the shell's dialog service.
  static constexpr std::string_view DialogKind = "ChangePasswordDialog";

  ChangePasswordViewModel();

  const std::shared_ptr<ChangePasswordModel>& Model() const { return model_; }
  // The outcome of the last change.
  bool Result() const { return result_; }

  // The change button: the dialog waits for the change and stays open when it failed.
  Platform::Threading::Task<void> ChangePasswordClick(const std::shared_ptr<Platform::Runtime::Object>& sender,
                                                      Platform::UI::ContentDialogButtonClickEventArgs& args);
  // The close button: the dialog closes without a change.
  void Closing(const std::shared_ptr<Platform::Runtime::Object>& sender,
               Platform::UI::ContentDialogButtonClickEventArgs& args);
  // Keeps the dialog open against a closing that no button asked for (Escape).
  void ChangePasswordDialog_Closing(const std::shared_ptr<Platform::Runtime::Object>& sender,
                                    Platform::UI::ContentDialogClosingEventArgs& args);

  // Never fails: a refusal is shown in the model's error line, a failure is logged; both give false.
  Platform::Threading::Task<bool> ChangePassword();
  // Sets the error line for the first problem of the form.
  bool IsValid();

 private:
  std::shared_ptr<ChangePasswordModel> model_;
  bool result_ = false;
};

}  // namespace LumivaPro::Network
