#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Lumiva::Testing {

// Runs this test program again, in a process of its own, with only the tests that the GoogleTest
// `filter` selects and this process's environment plus `environment`. The child's exit code, or
// -1 when it could not start or did not end normally. A restart of the application is two runs.
// With a `limit`, a child still running after it is killed (and gives -1); the wait ends as soon
// as the child does.
int RunThisTestProgram(const std::string& filter, const std::map<std::string, std::string>& environment = {},
                       std::optional<std::chrono::milliseconds> limit = std::nullopt);

// For a test whose input may cost minutes or crash the process when a fault returns (hostile
// files): in the test program itself, runs the current test again in a child process that must
// pass within `deadline`, and gives true; the test then returns, its checks made by the child. In
// that child it gives false, and the test goes on to run them. The deadline is a backstop only:
// the test itself waits on nothing.
bool RanInChildWithin(std::chrono::milliseconds deadline);

// Processes take real time to start and end: looks at `done` every few milliseconds until it
// holds (true) or `limit` has passed (false).
bool Eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20));
// The exit code of the child `pid` once it ends (128 + the signal that ended it), or -1 when it is
// still running after 20 s.
int ExitCodeOf(pid_t pid);
struct ProgramResult {
  // -1 when the program could not start or did not end normally.
  int ExitCode = -1;
  std::string Output;
};
// Runs `program` (looked up on PATH) with `arguments` passed as they are, no shell in between, and
// gives its exit code and what it wrote to standard output.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace Lumiva::Testing
