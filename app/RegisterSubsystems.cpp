/*
 * Runs the subsystems' registrations in a fixed sequence: first the service providers, then the
 * start-up hooks and pages, and last the remote pictures and the web window factories. The two
 * factories are passed as callables, so no web window or view is built here.
 */
#include "app/RegisterSubsystems.h"

#include <filesystem>
#include <memory>

#include "analytics/AnalyticsServices.h"
#include "catalogues/CatalogueServices.h"
#include "editor/document/DocumentServices.h"
#include "editor/workspace/WorkspaceServices.h"
#include "network/accounts/Tandem.h"
#include "pages/PageServices.h"
#include "platform/host/web/DesktopWebView.h"
#include "platform/host/web/WebAuthenticationWindow.h"
#include "shell/ProgramMain.h"
#include "shell/ShellStartup.h"
#include "start/StartServices.h"

namespace LumivaPro {

void RegisterSubsystems() {
  Analytics::ProvideServices();
  Editor::ProvideServices();
  Editor::Workspace::ProvideServices();
  Catalogues::ProvideServices();
  Analytics::RegisterStartupHooks();
  Network::Tandem::RegisterStartupHooks();
  Lumiva::AppManager::RegisterStartupHooks();
  Views::RegisterStartupPages();
  ShellStartup::ConnectRemotePictures();
  Program::SetSignInWindow([](const Platform::Host::HostWindow& shown, const std::filesystem::path& folder) {
    // The options hold the address of the shown window, not a copy, so that window must live for
    // as long as they are used.
    return std::make_shared<Platform::Host::WebAuthenticationWindow>(
        Platform::Host::WebAuthenticationWindow::Options{folder, &shown});
  });
  Program::SetWebViews([](const Platform::Host::HostWindow& shown) { return Platform::Host::DesktopWebView::For(shown); });
}

}  // namespace LumivaPro
