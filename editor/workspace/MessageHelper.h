#pragma once

#include <exception>
#include <memory>

#include "platform/threading/Task.h"

namespace Lumiva::Controls {
class MessageDialog;
}

namespace LumivaPro::Editor {

// How a failure at the editor's edges (start, tool changes, explorer choices, commands) reaches
// the user: logged once, then shown in the shell's message dialog with the text of
// "error_message_something_wrong", or of "no_network" while no network is up. One message at a
// time: a failure while a message is open is logged and not shown. User-interface thread.
class MessageHelper final {
 public:
  // Starts ShowErrorAsync and returns at once.
  static void ShowError(std::exception_ptr error) noexcept;
  // Completes when the message closes, or at once when it is not shown. Never fails.
  static Platform::Threading::Task<> ShowErrorAsync(std::exception_ptr error);
  // The same message for a failure its caller has logged already: nothing more is logged.
  static void ShowLoggedError() noexcept;
  // The message now open; none while none is.
  static std::shared_ptr<Lumiva::Controls::MessageDialog> OpenMessage();
};

}  // namespace LumivaPro::Editor
