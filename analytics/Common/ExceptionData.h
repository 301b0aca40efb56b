#pragma once

#include <optional>
#include <string>

namespace LumivaPro::Analytics::Common {

// One caught exception on its way to a crash report.
struct ExceptionData {
  std::optional<std::string> exception;
  std::string message;
  bool is_handled = false;
  std::optional<std::string> stacktrace;
};

}  // namespace LumivaPro::Analytics::Common
