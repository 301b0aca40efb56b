/*
 * Builds the password dialog together with its own view model and forwards the dialog's button and
 * closing events to it. Create does all the wiring, and the handlers hold the view model weakly,
 * so once it is gone they do nothing.
 */
#include "pages/Views/ChangePasswordDialog.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/LogManager.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

std::shared_ptr<ChangePasswordDialog> ChangePasswordDialog::Create() {
  auto dialog = std::make_shared<ChangePasswordDialog>();
  XamlReader::LoadComponent(*dialog, "ms-appx:///Views/ChangePasswordDialog.xaml");
  dialog->viewModel_ = std::make_shared<Network::ChangePasswordViewModel>();
  // The markup binds to the inner Model object, not to the view model that handles the events.
  dialog->DataContext(Platform::Runtime::Value(dialog->viewModel_->Model()));
  // The dialog lives only while shown: its handlers go with it.
  std::weak_ptr<Network::ChangePasswordViewModel> model = dialog->viewModel_;
  dialog->PrimaryButtonClick.add([model](const auto& sender, ContentDialogButtonClickEventArgs& args) {
    auto vm = model.lock();
    if (!vm) return;
    // The lambda captures nothing and takes what it needs as parameters: those are kept in the
    // coroutine's frame, so the view model stays alive across the co_await.
    [](std::shared_ptr<Network::ChangePasswordViewModel> held, std::shared_ptr<Platform::Runtime::Object> from,
       ContentDialogButtonClickEventArgs& a) -> Platform::Threading::FireAndForget {
      try {
        co_await held->ChangePasswordClick(from, a);
      } catch (...) {
        // Nobody awaits a FireAndForget, so an exception has to be logged here.
        Managers::LogManager::LogError(std::current_exception());
      }
    }(vm, sender, args);
  });
  dialog->SecondaryButtonClick.add([model](const auto& sender, ContentDialogButtonClickEventArgs& args) {
    if (auto vm = model.lock()) vm->Closing(sender, args);
  });
  dialog->Closing.add([model](const auto& sender, ContentDialogClosingEventArgs& args) {
    if (auto vm = model.lock()) vm->ChangePasswordDialog_Closing(sender, args);
  });
  return dialog;
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::ChangePasswordDialog) {
  type.Base<Platform::UI::ContentDialog>();
  type.Factory(&LumivaPro::Views::ChangePasswordDialog::Create);
}
