#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/RegisterSubsystems.h"
#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/Package.h"
#include "shell/ProcessLoop.h"
#include "shell/ProgramMain.h"

namespace {

void BlockEndSignalsFirst(int, char**, char**) { LumivaPro::ProcessLoop::BlockEndSignals(); }

// The web engine's library starts a thread while it loads, before main: the end signals are
// blocked before any library's initialisers run, which an executable's pre-initialisers do.
[[gnu::used, gnu::section(".preinit_array")]] void (*blockEndSignalsFirst)(int, char**, char**) = &BlockEndSignalsFirst;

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
  LumivaPro::RegisterSubsystems();
  // Main has stopped the work on the thread pool: the statics' destructors may run.
  return LumivaPro::Program::Main(arguments);
}
