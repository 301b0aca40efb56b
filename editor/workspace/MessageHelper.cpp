/*
 * Turns a failure into a log entry and at most one open dialog. ShowError and ShowLoggedError
 * start detached coroutines; both paths meet in ShowFailureMessageAsync, and only the first one
 * logs. A global slot holds the open dialog: while it is filled, new messages are skipped, and it
 * is emptied when the dialog closes.
 */
#include "editor/workspace/MessageHelper.h"

#include <string>

#include "platform/net/NetworkInformation.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/threading/UnhandledErrors.h"
#include "shell/LogManager.h"
#include "shell/controls/MessageDialog.h"
#include "strings/LocalizedStrings.h"

namespace LumivaPro::Editor {

namespace {

// At namespace scope, so that a test saving every slot finds it.
Platform::Runtime::GlobalSlot<std::shared_ptr<Lumiva::Controls::MessageDialog>> g_openMessage;

Platform::Runtime::GlobalSlot<std::shared_ptr<Lumiva::Controls::MessageDialog>>& OpenMessageSlot() { return g_openMessage; }

std::string FailureText() {
  // The network is checked when the message is built, not when the failure arose. A key without
  // text gives an empty message.
  const char* key =
      Platform::Net::NetworkInformation::IsNetworkAvailable() ? "error_message_something_wrong" : "no_network";
  return LocalizeRes::LocalizedStrings::GetLocalizedResourceByKey(key).value_or("");
}

Platform::Threading::FireAndForget ShowErrorDetached(std::exception_ptr error) {
  co_await MessageHelper::ShowErrorAsync(std::move(error));
}

Platform::Threading::Task<> ShowFailureMessageAsync() {
  // No co_await lies between this check and filling the slot, so two failures on the
  // user-interface thread cannot both pass.
  if (OpenMessageSlot().Get()) co_return;
  std::shared_ptr<Lumiva::Controls::MessageDialog> dialog;
  Platform::Threading::Task<Platform::UI::ContentDialogResult> shown;
  try {
    dialog = Lumiva::Controls::MessageDialog::Create(FailureText());
    shown = dialog->ShowAsync();
  } catch (...) {
    // No window, or another dialog holds it: the failure is logged already.
    co_return;
  }
  // Filled only once ShowAsync has returned, so a dialog that could not open does not block later
  // messages.
  OpenMessageSlot().Set(dialog);
  try {
    co_await shown;
  } catch (...) {
  }
  // Compares and clears in one step, and leaves the slot alone if it holds another dialog by now.
  OpenMessageSlot().With([&](std::shared_ptr<Lumiva::Controls::MessageDialog>& open) {
    if (open == dialog) open = nullptr;
  });
}

Platform::Threading::FireAndForget ShowLoggedErrorDetached() {
  auto showing = ShowFailureMessageAsync();
  co_await showing;
}

}  // namespace

void MessageHelper::ShowError(std::exception_ptr error) noexcept { ShowErrorDetached(std::move(error)); }

std::shared_ptr<Lumiva::Controls::MessageDialog> MessageHelper::OpenMessage() { return OpenMessageSlot().Get(); }

void MessageHelper::ShowLoggedError() noexcept { ShowLoggedErrorDetached(); }

Platform::Threading::Task<> MessageHelper::ShowErrorAsync(std::exception_ptr error) {
  Managers::LogManager::LogError(error);
  auto showing = ShowFailureMessageAsync();
  co_await showing;
}

}  // namespace LumivaPro::Editor
