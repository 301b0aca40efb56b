#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/Package.h"
#include "shell/ProgramMain.h"

int main(int argc, char** argv) {
  Platform::Runtime::DiagnosticTrace::ConnectStandardError();
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::cout << Platform::Runtime::Package::Version().ToString() << '\n';
      return 0;
    }
    arguments.emplace_back(argv[i]);
  }
  bool headless = false;
  for (const auto& argument : arguments) headless = headless || argument == "--headless";
  if (!headless) {
    std::cout << "LumivaPro " << Platform::Runtime::Package::Version().ToString()
              << ": the desktop window is not available in this build; --headless runs without one.\n";
    return 0;
  }
  return LumivaPro::Program::Main(arguments);
}
