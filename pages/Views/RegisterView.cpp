/*
 * Ties the parts of a registration form to its view model. Create looks up the parts, and
 * OnLoadedStateChanged adds the handlers on load and removes them on unload. A change in the model
 * leads to ShowState, which sets the error blocks again. A Register click awaits SignUp and raises
 * OnRegister on success; a sign-in click resets the model and raises ShowLoginView.
 */
#include "pages/Views/RegisterView.h"

#include "pages/Views/SignInForms.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/markup/XamlReader.h"
#include "shell/AppModel/RootGridPresenterExt.h"
#include "shell/LogManager.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

std::shared_ptr<RegisterView> RegisterView::Create() {
  // ShowState below dereferences viewModel_, so LoadForm has to have filled it by the time it
  // returns.
  auto view = LoadForm("ms-appx:///Views/RegisterView.xaml", &RegisterView::viewModel_);
  view->register_ = XamlReader::GetPart<Button>(*view, "Register");
  view->signIn_ = XamlReader::GetPart<Button>(*view, "SignIn");
  view->userNameEmptyError_ = XamlReader::GetPart<FrameworkElement>(*view, "UserNameEmptyError");
  view->nameEmptyError_ = XamlReader::GetPart<FrameworkElement>(*view, "NameEmptyError");
  view->emailEmptyError_ = XamlReader::GetPart<FrameworkElement>(*view, "EmailEmptyError");
  view->passwordEmptyError_ = XamlReader::GetPart<FrameworkElement>(*view, "PasswordEmptyError");
  view->passValidationBlock_ = XamlReader::GetPart<FrameworkElement>(*view, "PassValidationBlock");
  // No change handler is attached yet, so the first error state is applied by hand.
  view->ShowState();
  return view;
}

void RegisterView::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  // A repeated state is ignored; a second load would otherwise add the handlers twice and
  // overwrite the tokens needed to remove the first ones.
  if (!viewModel_ || loaded == attached_) return;
  attached_ = loaded;
  if (!loaded) {
    register_->Click.remove(registerToken_);
    signIn_->Click.remove(signInToken_);
    viewModel_->PropertyChanged().remove(stateToken_);
    return;
  }
  // The view owns the buttons and the model, so a strong pointer in their handlers would form a
  // cycle and keep the view alive.
  std::weak_ptr<RegisterView> weak = std::static_pointer_cast<RegisterView>(shared_from_this());
  registerToken_ = register_->Click.add([weak](const auto&, auto&) {
    if (auto self = weak.lock()) self->Register_Click();
  });
  signInToken_ = signIn_->Click.add([weak](const auto&, auto&) {
    if (auto self = weak.lock()) self->ShowLoginview();
  });
  stateToken_ = viewModel_->PropertyChanged().add([weak](const auto&, const auto&) {
    if (auto self = weak.lock()) self->ShowState();
  });
  // A form made visible before loading was passed over in OnPropertyChanged because attached_ was
  // still false, so that opening is logged here.
  if (Visibility() == Visibility::Visible) LogOpening();
}

void RegisterView::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  UserControl::OnPropertyChanged(args);
  if (&args.Property() == &VisibilityProperty() && attached_ && Visibility() == Visibility::Visible) LogOpening();
}

void RegisterView::LogOpening() { Managers::LogManager::LogEvent("registration_open_pc", std::nullopt); }

void RegisterView::ShowState() {
  auto shown = [](bool on) { return on ? Visibility::Visible : Visibility::Collapsed; };
  userNameEmptyError_->Visibility(shown(viewModel_->IsUserNameEmpty()));
  nameEmptyError_->Visibility(shown(viewModel_->IsNameEmpty()));
  emailEmptyError_->Visibility(shown(viewModel_->IsEmailEmpty()));
  passwordEmptyError_->Visibility(shown(viewModel_->IsPasswordEmpty()));
  passValidationBlock_->Visibility(shown(viewModel_->IsPassValidVisible()));
}

Platform::Threading::FireAndForget RegisterView::Register_Click() {
  // Held in the coroutine frame, this keeps the view alive until SignUp has finished.
  auto self = std::static_pointer_cast<RegisterView>(shared_from_this());
  // The button's enabled flag doubles as the running mark: a second call during a registration
  // ends here.
  if (!register_->IsEnabled()) co_return;
  register_->IsEnabled(false);
  Platform::Threading::CancellationTokenSource loading;
  auto shown = ::AppModel::RootGridPresenterLoadingExt::ShowLoadingUntilCanceled(
      Platform::Runtime::Value(std::string("register")), loading.Token());
  bool registered = false;
  try {
    registered = co_await viewModel_->SignUp();
  } catch (...) {
    // After an exception registered is still false, so it ends like a refusal, with the button
    // switched on again.
    Managers::LogManager::LogError(std::current_exception());
  }
  if (registered) OnRegister(self, Platform::Runtime::EventArgs{});
  loading.Cancel();
  // After a success the page is being left: the button stays off.
  if (!registered) register_->IsEnabled(true);
}

void RegisterView::ShowLoginview() {
  viewModel_->Reset();
  ShowLoginView(shared_from_this(), Platform::Runtime::EventArgs{});
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::RegisterView) {
  type.Base<Platform::UI::UserControl>();
  type.Factory(&LumivaPro::Views::RegisterView::Create);
}
