/*
 * Finds message dialogs by walking the popup layers of one window afresh on each call, so no list
 * of dialogs is kept between calls. Reading texts and closing both go through Open, which decides
 * what counts as a message dialog and in which order they come.
 */
#include "tests/support/MessageDialogReader.h"

#include "platform/runtime/Exceptions.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/popups/PopupRoot.h"
#include "platform/ui/window/Window.h"
#include "shell/controls/MessageDialog.h"

namespace Lumiva::Testing {

MessageDialogReader::MessageDialogReader() : MessageDialogReader(Platform::UI::Window::Current()) {}

MessageDialogReader::MessageDialogReader(std::shared_ptr<Platform::UI::Window> window) : window_(std::move(window)) {
  if (!window_) throw Platform::Runtime::InvalidOperationException("No window to read messages in");
}

std::vector<std::shared_ptr<Lumiva::Controls::MessageDialog>> MessageDialogReader::Open() const {
  std::vector<std::shared_ptr<Lumiva::Controls::MessageDialog>> open;
  auto layers = window_->Popups().Layers();
  // Goes from the last layer to the first: dialogs in layers A, B, C come out as C, B, A. OpenText
  // and Close act on the final entry, here A, so changing this order changes which dialog they
  // pick.
  for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
    auto element = layer->element;
    // Looks through one Border only; a border around something else fails the next cast and is
    // skipped.
    if (auto smoke = std::dynamic_pointer_cast<Platform::UI::Border>(element)) element = smoke->Child();
    if (auto dialog = std::dynamic_pointer_cast<Lumiva::Controls::MessageDialog>(element)) open.push_back(dialog);
  }
  return open;
}

std::vector<std::string> MessageDialogReader::Texts() const {
  std::vector<std::string> texts;
  for (const auto& dialog : Open()) texts.push_back(dialog->Message()->Text());
  return texts;
}

std::optional<std::string> MessageDialogReader::OpenText() const {
  auto open = Open();
  if (open.empty()) return std::nullopt;
  return open.back()->Message()->Text();
}

std::optional<std::string> MessageDialogReader::Close() {
  auto open = Open();
  if (open.empty()) return std::nullopt;
  auto text = open.back()->Message()->Text();
  open.back()->Hide();
  return text;
}

}  // namespace Lumiva::Testing
