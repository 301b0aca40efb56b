#pragma once

#include <map>
#include <string>

namespace Lumiva::Testing {

// Runs this test program again, in a process of its own, with only the tests that the GoogleTest
// `filter` selects and this process's environment plus `environment`. The child's exit code, or
// -1 when it could not start or did not end normally. A restart of the application is two runs.
int RunThisTestProgram(const std::string& filter, const std::map<std::string, std::string>& environment = {});

}  // namespace Lumiva::Testing
