/*
 * Sets up and tears down a window with a signed-in user on top of the account fixture, and finds
 * the shell's message dialog in that window's popups. Reading and closing a message go through the
 * same search, so both act on the same dialog.
 */
#include "PagesTesting.h"

#include "catalogues/CatalogueServices.h"
#include "editor/document/DocumentServices.h"
#include "editor/workspace/WorkspaceServices.h"

#include "platform/ui/layout/Border.h"
#include "platform/ui/popups/PopupRoot.h"
#include "shell/controls/MessageDialog.h"

namespace Lumiva::Testing {

namespace {

// Dialogs sit inside a Border among the popups, so other popups and borders with other children
// are passed over. The first match wins; null means no message is open.
std::shared_ptr<Lumiva::Controls::MessageDialog> OpenMessage(Platform::UI::Window& window) {
  auto& popups = window.Popups();
  for (std::size_t i = 0; i < popups.VisualChildrenCount(); ++i) {
    auto smoke = std::dynamic_pointer_cast<Platform::UI::Border>(popups.VisualChild(i));
    if (!smoke) continue;
    if (auto dialog = std::dynamic_pointer_cast<Lumiva::Controls::MessageDialog>(smoke->Child())) return dialog;
  }
  return nullptr;
}

}  // namespace

void ProvideEditorServices() {
  LumivaPro::Editor::ProvideServices();
  LumivaPro::Editor::Workspace::ProvideServices();
  LumivaPro::Catalogues::ProvideServices();
}

void PagesTest::SetUp() {
  AccountTest::SetUp();
  window = Platform::UI::Window::Create({800, 600});
  user = std::make_shared<LumivaPro::Network::User>();
  user->id("u90");
  user->username("anna_k");
  user->name("Anna K");
  user->email = "anna@example.com";
  user->key = "K-PAGES-90";
  tandem->User(user);
  secrets.push_back("K-PAGES-90");
}

// Closes messages one at a time, pumping after each, since one may follow another. The window goes
// before the account world that its content may still use.
void PagesTest::TearDown() {
  while (OpenMessage(*window)) CloseMessage();
  dispatcher->RunUntilIdle();
  window.reset();
  AccountTest::TearDown();
}

std::optional<std::string> PagesTest::Message() const {
  auto dialog = OpenMessage(*window);
  if (!dialog) return std::nullopt;
  return dialog->Message()->Text();
}

void PagesTest::CloseMessage() {
  if (auto dialog = OpenMessage(*window)) dialog->Hide();
  dispatcher->RunUntilIdle();
}

}  // namespace Lumiva::Testing
