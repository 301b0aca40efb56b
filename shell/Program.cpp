#include <cstring>
#include <iostream>

#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/Package.h"

int main(int argc, char** argv) {
  Platform::Runtime::DiagnosticTrace::ConnectStandardError();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::cout << Platform::Runtime::Package::Version().ToString() << '\n';
      return 0;
    }
  }
  std::cout << "LumivaPro " << Platform::Runtime::Package::Version().ToString()
            << ": the desktop window is not available in this build.\n";
  return 0;
}
