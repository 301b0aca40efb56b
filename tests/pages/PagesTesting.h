#pragma once

#include <memory>
#include <optional>
#include <string>

#include "AccountTesting.h"
#include "platform/ui/window/Window.h"

namespace Lumiva::Testing {

// Supplies the document's, the workspace's and the catalogues' services, as the application does,
// so that an editor page opened by a test finds its editor. Before the locator is configured.
void ProvideEditorServices();

// The account world in a window, with a signed-in user whose fields the profile panel edits, the
// confirmation popup played by the test, and the shell's message dialog read back.
class PagesTest : public AccountTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The text of the message dialog open in the window, none when none is.
  std::optional<std::string> Message() const;
  // Closes the open message dialog, as its OK button would.
  void CloseMessage();

  std::shared_ptr<Platform::UI::Window> window;
  std::shared_ptr<LumivaPro::Network::User> user;
};

}  // namespace Lumiva::Testing
