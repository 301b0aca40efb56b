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
  return LumivaPro::Program::Main(arguments);
}
