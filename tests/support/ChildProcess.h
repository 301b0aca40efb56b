#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>

namespace Lumiva::Testing {

// Runs this test program again, in a process of its own, with only the tests that the GoogleTest
// `filter` selects and this process's environment plus `environment`. The child's exit code, or
// -1 when it could not start or did not end normally. A restart of the application is two runs.
int RunThisTestProgram(const std::string& filter, const std::map<std::string, std::string>& environment = {});

// Processes take real time to start and end: looks at `done` every few milliseconds until it
// holds (true) or `limit` has passed (false).
bool Eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20));
// The exit code of the child `pid` once it ends (128 + the signal that ended it), or -1 when it is
// still running after 20 s.
int ExitCodeOf(pid_t pid);

}  // namespace Lumiva::Testing
