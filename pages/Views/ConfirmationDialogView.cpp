/*
 * Asks a question inside the window and completes a task with the answer. ShowAsync opens the
 * question, adds the dialog to the root grid and attaches the handlers; the buttons and the back
 * request all end in CloseDialog, which undoes those steps and then completes the task. The
 * optional tcs marks an open question: it is filled only in ShowAsync and emptied only in
 * CloseDialog.
 */
#include "pages/Views/ConfirmationDialogView.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/window/Window.h"
#include "platform/ui/window/WindowEventArgs.h"
#include "shell/AppModel.h"
#include "shell/AppModel/RootGridPresenter.h"
#include "strings/LocalizedStrings.h"

namespace LumivaPro::Views {

using Platform::Threading::Task;
using namespace Platform::UI;

namespace {

std::string Localized(const std::string& key) {
  // An unknown key is shown as it stands, so a missing text is visible as its key.
  return LocalizeRes::LocalizedStrings::GetLocalizedResourceByKey(key).value_or(key);
}

}  // namespace

std::shared_ptr<ConfirmationDialogView> ConfirmationDialogView::Create() {
  auto view = std::make_shared<ConfirmationDialogView>();
  XamlReader::LoadComponent(*view, "ms-appx:///Views/ConfirmationDialogView.xaml");
  auto& v = *view;
  v.backgroundView_ = XamlReader::GetPart<Border>(v, "BackgroundView");
  v.confirmationDialogControl_ = XamlReader::GetPart<FrameworkElement>(v, "ConfirmationDialogControl");
  v.informationMessage_ = XamlReader::GetPart<TextBlock>(v, "InformationMessage");
  v.confirmButton_ = XamlReader::GetPart<Button>(v, "ConfirmButton");
  v.discartButton_ = XamlReader::GetPart<Button>(v, "DiscartButton");
  v.cancelButton_ = XamlReader::GetPart<Button>(v, "CancelButton");
  v.closeWindowButton_ = XamlReader::GetPart<Button>(v, "CloseWindowButton");
  // Starts collapsed; ShowAsync and CloseDialog switch the visibility from here on.
  v.Visibility(Visibility::Collapsed);
  return view;
}

Task<ConfirmationDialogResult> ConfirmationDialogView::ShowAsync(std::string localizedMessage,
                                                                 std::string localizedConfirmText_Yes,
                                                                 std::string localizedConfirmText_no,
                                                                 std::string localizedCancelText) {
  // Kept in the coroutine until the answer arrives. The handlers hold the dialog only weakly, so
  // they would not keep it alive.
  auto self = std::static_pointer_cast<ConfirmationDialogView>(shared_from_this());
  if (tcs) throw Platform::Runtime::InvalidOperationException("The confirmation dialog is already showing a question.");
  auto model = ::AppModel::AppModel::CurrentModel();
  auto presenter = model->RootGridPresenter();
  if (!presenter) throw Platform::Runtime::InvalidOperationException("Model not initialized");
  // Filled only after both checks, so a call that fails on them leaves no question marked as open.
  tcs.emplace();
  // Taken before the dialog is shown, because CloseDialog moves tcs away and this coroutine must
  // still have its task.
  auto answer = tcs->GetTask();
  presenter_ = presenter;
  presenter->AddControl(self);
  Subscribe();
  if (auto window = Window::Current()) {
    // The window's bounds are already in view units, whatever the display's scale.
    backgroundView_->Width(window->Bounds().Width);
    backgroundView_->Height(window->Bounds().Height);
    // Held until CloseDialog resets it. While it counts, DrawingView passes no key presses to the
    // canvas. Without a current window the backdrop keeps its size and no overlay is taken.
    overlay_ = window->AddOverlay();
  }
  informationMessage_->Text(Localized(localizedMessage));
  confirmButton_->Content(Platform::Runtime::Value(Localized(localizedConfirmText_Yes)));
  discartButton_->Content(Platform::Runtime::Value(Localized(localizedConfirmText_no)));
  cancelButton_->Content(Platform::Runtime::Value(Localized(localizedCancelText)));
  Visibility(Visibility::Visible);
  co_return co_await answer;
}

void ConfirmationDialogView::Subscribe() {
  std::weak_ptr<ConfirmationDialogView> weak = std::static_pointer_cast<ConfirmationDialogView>(shared_from_this());
  // Builds a click handler for a fixed answer, so the four buttons share one path into
  // CloseDialog.
  auto answer = [weak](ConfirmationDialogResult result) {
    return [weak, result](const auto&, auto&) {
      if (auto self = weak.lock()) self->CloseDialog(result);
    };
  };
  confirmToken_ = confirmButton_->Click.add(answer(ConfirmationDialogResult::Confirm));
  discardToken_ = discartButton_->Click.add(answer(ConfirmationDialogResult::Discard));
  cancelToken_ = cancelButton_->Click.add(answer(ConfirmationDialogResult::Cancel));
  closeToken_ = closeWindowButton_->Click.add(answer(ConfirmationDialogResult::Cancel));
  backToken_ = ::AppModel::AppModel::CurrentModel()->BackKeyPressed.add([weak](const auto&, BackRequestedEventArgs& args) {
    auto self = weak.lock();
    // A back request that something else has handled does not close the dialog. Otherwise it is
    // marked as handled before closing, so later handlers can tell that it was used.
    if (!self || args.Handled()) return;
    args.Handled(true);
    self->CloseDialog(ConfirmationDialogResult::Cancel);
  });
}

void ConfirmationDialogView::Unsubscribe() {
  confirmButton_->Click.remove(confirmToken_);
  discartButton_->Click.remove(discardToken_);
  cancelButton_->Click.remove(cancelToken_);
  closeWindowButton_->Click.remove(closeToken_);
  // Guarded because CloseDialog still has to complete the task after this; an exception leaving
  // here would keep the caller waiting.
  try {
    ::AppModel::AppModel::CurrentModel()->BackKeyPressed.remove(backToken_);
  } catch (const Platform::Runtime::Exception&) {
    // The model is gone, and its event with it.
  }
}

void ConfirmationDialogView::CloseDialog(ConfirmationDialogResult result) {
  if (!tcs) return;
  // The question is taken out first, so a second call made during the steps below finds none and
  // returns.
  auto pending = std::move(*tcs);
  tcs.reset();
  Visibility(Visibility::Collapsed);
  // Held weakly, so the dialog does not prolong the presenter's life; if the presenter is gone
  // there is nothing to remove.
  if (auto presenter = presenter_.lock()) {
    try {
      presenter->RemoveControl(std::static_pointer_cast<UIElement>(shared_from_this()));
    } catch (const Platform::Runtime::Exception&) {
      // Already taken out of the root grid (a new root presenter replaced the old one).
    }
  }
  presenter_.reset();
  Unsubscribe();
  overlay_.reset();
  // Comes last because the waiting code may run on from here and ask a new question. By then the
  // old handlers, presenter and overlay are released, so the new question's are not touched.
  pending.TrySetResult(result);
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::ConfirmationDialogView) {
  type.Base<Platform::UI::UserControl>();
  // Objects made through the type description also go through Create and therefore have their
  // parts.
  type.Factory(&LumivaPro::Views::ConfirmationDialogView::Create);
}
