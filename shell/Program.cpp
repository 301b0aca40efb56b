#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "analytics/AnalyticsServices.h"
#include "editor/document/DocumentServices.h"
#include "network/accounts/Tandem.h"
#include "pages/PageServices.h"
#include "platform/host/web/WebAuthenticationWindow.h"
#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/Package.h"
#include "shell/ProcessLoop.h"
#include "shell/ProgramMain.h"
#include "shell/ShellStartup.h"
#include "start/StartServices.h"

namespace {

void BlockEndSignalsFirst(int, char**, char**) { LumivaPro::ProcessLoop::BlockEndSignals(); }

// The web engine's library starts a thread while it loads, before main: the end signals are
// blocked before any library's initialisers run, which an executable's pre-initialisers do.
[[gnu::used, gnu::section(".preinit_array")]] void (*blockEndSignalsFirst)(int, char**, char**) = &BlockEndSignalsFirst;

// Every subsystem's part of the application, before anything resolves a service or starts.
void RegisterSubsystems() {
  LumivaPro::Analytics::ProvideServices();
  LumivaPro::Editor::ProvideServices();
  LumivaPro::Analytics::RegisterStartupHooks();
  LumivaPro::Network::Tandem::RegisterStartupHooks();
  Lumiva::AppManager::RegisterStartupHooks();
  LumivaPro::Views::RegisterStartupPages();
  LumivaPro::ShellStartup::ConnectRemotePictures();
  LumivaPro::Program::SetSignInWindow([](const Platform::Host::HostWindow& shown, const std::filesystem::path& folder) {
    return std::make_shared<Platform::Host::WebAuthenticationWindow>(
        Platform::Host::WebAuthenticationWindow::Options{folder, &shown});
  });
}

}  // namespace

int main(int argc, char** argv) {
  // Before the registrations, which may start threads: none of them may take the session's end.
  LumivaPro::ProcessLoop::BlockEndSignals();
  Platform::Runtime::DiagnosticTrace::ConnectStandardError();
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::cout << Platform::Runtime::Package::Version().ToString() << '\n';
      return 0;
    }
    arguments.emplace_back(argv[i]);
  }
  RegisterSubsystems();
  int status = LumivaPro::Program::Main(arguments);
  // Work still under way on the thread pool (a start-up step, a download) must never meet the
  // destruction of the process's statics: the process ends here, without it.
  std::cout.flush();
  std::cerr.flush();
  std::_Exit(status);
}
