#include "shell/controls/ConfirmActionPopup.h"

#include "platform/runtime/GlobalSlot.h"
#include "strings/LocalizedStrings.h"

namespace Lumiva::Controls {

using Platform::Threading::Task;

namespace {
Platform::Runtime::GlobalSlot<ConfirmActionPopup::Presenter> g_presenter;
Platform::Runtime::GlobalSlot<bool> g_open;
}  // namespace

Task<ConfirmActionPopup::Answer> ConfirmActionPopup::Show(std::string titleText, std::string confirmText,
                                                          std::string cancelText) {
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
  if (!hascancel) cancelText.clear();
  return Ask({std::move(titleText), "", std::move(confirmTextYes), std::move(confirmTextNo), std::move(cancelText)});
}

bool ConfirmActionPopup::IsOpen() { return g_open.Get(); }

ConfirmActionPopup::Presenter ConfirmActionPopup::SetPresenter(Presenter presenter) {
  return g_presenter.Exchange(std::move(presenter));
}

Task<ConfirmActionPopup::Answer> ConfirmActionPopup::Ask(Question question) {
  if (g_open.Exchange(true)) co_return std::nullopt;
  struct Closer {
    ~Closer() { g_open.Set(false); }
  } closer;
  auto presenter = g_presenter.Get();
  if (!presenter) co_return std::nullopt;
  co_return co_await presenter(question);
}

}  // namespace Lumiva::Controls
