/*
 * Finds the parts of the open confirmation popup by element name in the current window's tree, to
 * read their text or tap a button. Both public functions first call Settle, so that work already
 * queued on the thread's dispatcher has run before the tree is searched. PopupPart does the search
 * for both, and a null from it is how they learn that nothing is open.
 */
#include "tests/support/ConfirmationButtons.h"

#include <memory>
#include <string>
#include <string_view>

#include "platform/threading/Dispatcher.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/media/GeneralTransform.h"
#include "platform/ui/input/InputManager.h"
#include "platform/ui/text/TextBlock.h"
#include "platform/ui/window/Window.h"
#include "shell/controls/PopupControl.h"
#include "shell/extensions/FrameworkElementExtensions.h"
#include "tests/support/Taps.h"

namespace Lumiva::Testing {

namespace {

using Platform::UI::Button;
using Platform::UI::Visibility;

// Does nothing on a thread that has no dispatcher.
void Settle() {
  if (auto dispatcher = Platform::Threading::Dispatcher::ForCurrentThread()) dispatcher->RunUntilIdle();
}

// The named element of the confirmation popup shown in the current window.
template <class T>
std::shared_ptr<T> PopupPart(std::string_view name) {
  // A popup that has answered may still be sliding out.
  if (!Controls::ConfirmActionPopup::IsOpen()) return nullptr;
  auto window = Platform::UI::Window::Current();
  if (!window || !window->Content()) return nullptr;
  for (const auto& element : FrameworkElementExtensions::GetChildrenRecursive<T>(window->Content())) {
    if (element->Name() != name) continue;
    // The name alone is not enough, as the page behind may use the same one. The element must also
    // sit inside a PopupControl.
    if (FrameworkElementExtensions::GetParentOfType<Controls::PopupControl>(element)) return element;
  }
  return nullptr;
}

// A missing or hidden element reads as an empty string, which lets OpenConfirmation report absent
// buttons without special cases.
std::string Shown(const std::shared_ptr<Platform::UI::FrameworkElement>& element, std::string text) {
  return element && element->Visibility() == Visibility::Visible ? std::move(text) : std::string();
}

std::string ButtonText(std::string_view name) {
  auto button = PopupPart<Button>(name);
  // Empty content is turned away before it is read as a string.
  if (!button || button->Content().IsEmpty()) return {};
  return Shown(button, button->Content().As<std::string>());
}

std::string RowText(std::string_view name) {
  auto row = PopupPart<Platform::UI::TextBlock>(name);
  return row ? Shown(row, row->Text()) : std::string();
}

}  // namespace

bool PressConfirmationButton(ConfirmationButton which) {
  Settle();
  const char* name = which == ConfirmationButton::Confirm ? "btnConfirm"
                     : which == ConfirmationButton::No    ? "btnConfirm_no"
                                                          : "btnCancel";
  auto button = PopupPart<Button>(name);
  // A hidden button is still in the tree, so being found does not mean that a person could tap it.
  if (!button || button->Visibility() != Visibility::Visible) return false;
  return TapCentre(*button);
}

std::optional<Controls::ConfirmActionPopup::Question> OpenConfirmation() {
  Settle();
  // The confirm button's presence, hidden or not, stands for the whole popup being open here.
  if (!PopupPart<Button>("btnConfirm")) return std::nullopt;
  return Controls::ConfirmActionPopup::Question{RowText("gTitle"), RowText("gMessage"), ButtonText("btnConfirm"),
                                                ButtonText("btnConfirm_no"), ButtonText("btnCancel")};
}

}  // namespace Lumiva::Testing
