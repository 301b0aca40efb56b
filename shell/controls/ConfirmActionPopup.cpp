/*
 * Asks the user a question and returns the answer as a task: true, false or undetermined. The Show
 * overloads fill in one Question and pass it to Ask, which lets a single question be open at a
 * time. Ask hands it to the presenter in g_presenter or, when that is empty, to ShowOnWindow,
 * which puts a ConfirmationView on the root presenter. The view's task completes with the first
 * button click or close.
 */
#include "shell/controls/ConfirmActionPopup.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/Colors.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/layout/StackPanel.h"
#include "platform/ui/text/TextBlock.h"
#include "shell/AppModel.h"
#include "shell/AppModel/RootGridPresenter.h"
#include "shell/controls/PopupControl.h"
#include "strings/LocalizedStrings.h"

namespace Lumiva::Controls {

using Platform::Threading::Task;

namespace {
Platform::Runtime::GlobalSlot<ConfirmActionPopup::Presenter> g_presenter;
// True from the moment Ask accepts a question until that question is answered or fails.
Platform::Runtime::GlobalSlot<bool> g_open;
}  // namespace

using namespace Platform::UI;

// The shell's own layout of the question. Every way of closing answers: the buttons with their
// choice, a background tap, the back request and Enter with undetermined.
class ConfirmationView final : public PopupControl {
 public:
  explicit ConfirmationView(const ConfirmActionPopup::Question& question) {
    auto layout = std::make_shared<StackPanel>();
    layout->Name("grid");
    layout->Background(std::make_shared<SolidColorBrush>(Colors::DimGray()));
    layout->Children().Append(Row("gTitle", question.TitleText));
    layout->Children().Append(Row("gMessage", question.MessageText));
    auto buttons = std::make_shared<StackPanel>();
    buttons->Orientation(Orientation::Horizontal);
    buttons->Children().Append(Choice("btnConfirm", question.ConfirmText, true));
    buttons->Children().Append(Choice("btnConfirm_no", question.ConfirmText_no, false));
    // Cancel carries the same undetermined answer as closing without a choice, so callers cannot
    // tell the two apart.
    buttons->Children().Append(Choice("btnCancel", question.CancelText, std::nullopt));
    layout->Children().Append(buttons);
    Name("ThisPopup");
    Content(layout);
  }

  Platform::Threading::Task<ConfirmActionPopup::Answer> Answer() { return answer_.GetTask(); }

  void Close(::AppModel::OnCloseEventArgs& eventargs) override {
    PopupControl::Close(eventargs);
    // A button may have answered already; TrySetResult then changes nothing, and the first answer
    // stands.
    answer_.TrySetResult(std::nullopt);
  }

 private:
  static std::shared_ptr<UIElement> Row(std::string name, const std::string& text) {
    auto row = std::make_shared<TextBlock>();
    row->Name(std::move(name));
    row->Text(text);
    // An empty text takes its row out of the layout, which lets one view serve all forms of the
    // question.
    if (text.empty()) row->Visibility(Visibility::Collapsed);
    return row;
  }
  std::shared_ptr<UIElement> Choice(std::string name, const std::string& text, ConfirmActionPopup::Answer answer) {
    auto button = std::make_shared<Button>();
    button->Name(std::move(name));
    button->Background(std::make_shared<SolidColorBrush>(Colors::Gray()));
    button->Content(Platform::Runtime::Value(text));
    if (text.empty()) button->Visibility(Visibility::Collapsed);
    button->Click.add([this, answer](const auto&, auto&) {
      // The answer is set before the popup closes. In the other order, a close that reaches the
      // override above could settle the question as undetermined first.
      answer_.TrySetResult(answer);
      PopupControl::Close();
    });
    return button;
  }

  Platform::Threading::TaskCompletionSource<ConfirmActionPopup::Answer> answer_;
};

// Shows the question on the root presenter of the shell model; without one nothing can be shown.
static Task<ConfirmActionPopup::Answer> ShowOnWindow(const ConfirmActionPopup::Question& question) {
  std::shared_ptr<::AppModel::AppModel> model;
  // CurrentModel reports a missing model by throwing; the catch leaves model null, and the test
  // below handles both cases.
  try {
    model = ::AppModel::AppModel::CurrentModel();
  } catch (const Platform::Runtime::ArgumentNullException&) {
  }
  if (!model || !model->RootGridPresenter()) {
    Platform::Threading::TaskCompletionSource<ConfirmActionPopup::Answer> none;
    // The task is returned already completed, so a caller that awaits it goes on at once instead
    // of waiting for a view that was not shown.
    none.SetResult(std::nullopt);
    return none.GetTask();
  }
  auto view = std::make_shared<ConfirmationView>(question);
  view->ShowOnRoot(false, HorizontalAlignment::Center, VerticalAlignment::Center, false);
  return view->Answer();
}

Task<ConfirmActionPopup::Answer> ConfirmActionPopup::Show(std::string titleText, std::string confirmText,
                                                          std::string cancelText) {
  // Only the exact text "Cancel" is swapped for the localized one; without such a resource it
  // stays as it is. The other overloads use their cancel text unchanged.
  if (cancelText == "Cancel") cancelText = LocalizeRes::LocalizedStrings::GetLocalizedResourceByKey("gen_cancel").value_or(cancelText);
  return Ask({std::move(titleText), "", std::move(confirmText), "", std::move(cancelText)});
}

Task<ConfirmActionPopup::Answer> ConfirmActionPopup::Show(std::string titleText, std::string messageText,
                                                          std::string confirmText, std::string cancelText) {
  return Ask({std::move(titleText), std::move(messageText), std::move(confirmText), "", std::move(cancelText)});
}

Task<ConfirmActionPopup::Answer> ConfirmActionPopup::Show(std::string titleText, std::string confirmTextYes,
                                                          std::string confirmTextNo, std::string cancelText,
                                                          bool hascancel) {
  // An empty text hides the Cancel button in ConfirmationView. The answer can still be
  // undetermined, since the popup can be closed in other ways.
  if (!hascancel) cancelText.clear();
  return Ask({std::move(titleText), "", std::move(confirmTextYes), std::move(confirmTextNo), std::move(cancelText)});
}

bool ConfirmActionPopup::IsOpen() { return g_open.Get(); }

// Returns the previous presenter so that the caller can put it back. Setting an empty one brings
// ShowOnWindow back into use.
ConfirmActionPopup::Presenter ConfirmActionPopup::SetPresenter(Presenter presenter) {
  return g_presenter.Exchange(std::move(presenter));
}

Task<ConfirmActionPopup::Answer> ConfirmActionPopup::Ask(Question question) {
  // Tests and sets the flag in one step. A second question asked while one is open is not shown
  // and gets undetermined at once. This return must stay ahead of closer, or the refused call
  // would clear the flag of the question still open.
  if (g_open.Exchange(true)) co_return std::nullopt;
  struct Closer {
    ~Closer() { g_open.Set(false); }
  } closer;
  auto presenter = g_presenter.Get();
  if (!presenter) presenter = ShowOnWindow;
  // The await keeps closer in the coroutine's frame, so the flag is cleared only after the answer,
  // or when the presenter throws.
  co_return co_await presenter(question);
}

}  // namespace Lumiva::Controls

PLATFORM_TYPE(Lumiva::Controls::ConfirmationView) { type.Base<Lumiva::Controls::PopupControl>(); }
