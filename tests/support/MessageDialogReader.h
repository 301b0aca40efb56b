#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Lumiva::Controls {
class MessageDialog;
}
namespace Platform::UI {
class Window;
}

namespace Lumiva::Testing {

// Reads the shell's message dialogs open in a window (the current one by default): their texts,
// bottom first, and closes them as the user would. User-interface thread.
class MessageDialogReader {
 public:
  MessageDialogReader();
  explicit MessageDialogReader(std::shared_ptr<Platform::UI::Window> window);

  // The texts of the open message dialogs.
  std::vector<std::string> Texts() const;
  // The text of the top one; none while none is open.
  std::optional<std::string> OpenText() const;
  // Closes the top one and gives its text; none while none is open. Pump the dispatcher after.
  std::optional<std::string> Close();

 private:
  std::vector<std::shared_ptr<Lumiva::Controls::MessageDialog>> Open() const;

  std::shared_ptr<Platform::UI::Window> window_;
};

}  // namespace Lumiva::Testing
