/*
 * Runs the password reset form: it loads the view with its view model and hooks the two buttons
 * while the view is loaded. The reset button starts a coroutine that awaits the view model's
 * request, and the close button calls the view model directly.
 */
#include "pages/Views/ForgotPasswordView.h"

#include "pages/Views/SignInForms.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/LogManager.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

std::shared_ptr<ForgotPasswordView> ForgotPasswordView::Create() {
  auto view = LoadForm("ms-appx:///Views/ForgotPasswordView.xaml", &ForgotPasswordView::viewModel_);
  view->resetBtn_ = XamlReader::GetPart<Button>(*view, "ResetBtn");
  view->closeBtn_ = XamlReader::GetPart<Button>(*view, "CloseBtn");
  return view;
}

void ForgotPasswordView::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  // Lets each real change of state through once, so the tokens stand for one subscription each.
  if (!resetBtn_ || loaded == attached_) return;
  attached_ = loaded;
  if (!loaded) {
    resetBtn_->Click.remove(resetToken_);
    closeBtn_->Click.remove(closeToken_);
    return;
  }
  std::weak_ptr<ForgotPasswordView> weak = std::static_pointer_cast<ForgotPasswordView>(shared_from_this());
  resetToken_ = resetBtn_->Click.add([weak](const auto&, auto&) {
    if (auto self = weak.lock()) self->ResetBtn_Click();
  });
  closeToken_ = closeBtn_->Click.add([weak](const auto&, auto&) {
    if (auto self = weak.lock()) self->viewModel_->Close();
  });
}

Platform::Threading::FireAndForget ForgotPasswordView::ResetBtn_Click() {
  // Keeps the view and its buttons alive until the request has ended.
  auto self = shared_from_this();
  // A click that arrives while a request is running ends here.
  if (!resetBtn_->IsEnabled()) co_return;
  resetBtn_->IsEnabled(false);
  try {
    co_await viewModel_->ResetPassword();
  } catch (...) {
    Managers::LogManager::LogError(std::current_exception());
  }
  // Reached after success and failure alike, because the catch above logs the error and does not
  // rethrow it.
  resetBtn_->IsEnabled(true);
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::ForgotPasswordView) {
  type.Base<Platform::UI::UserControl>();
  type.Factory(&LumivaPro::Views::ForgotPasswordView::Create);
}
