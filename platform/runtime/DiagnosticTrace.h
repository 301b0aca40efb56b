#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Platform::Runtime {

// Where platform code notes a failure it swallows (a failing binding, a refused address, a store
// that had to be reset). One line per failure goes to whatever sink is connected: tests capture it,
// the application sends it to standard error. With nothing connected nothing is written. It is not
// a log: it never reaches the crash store, so callers name hosts and files, never secrets.
class DiagnosticTrace {
 public:
  using Sink = std::function<void(const std::string& line)>;

  // Line breaks in `line` become spaces, so an entry is always one line; a line is cut at
  // TextLimit::LoggedBytes.
  static void Write(std::string_view line);

  // Replaces the sink; an empty one disconnects. Returns the sink it replaced.
  static Sink Connect(Sink sink);
  static void ConnectStandardError();
};

}  // namespace Platform::Runtime
