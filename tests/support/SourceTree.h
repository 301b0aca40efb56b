#pragma once

#include <filesystem>
#include <string_view>

namespace Lumiva::Testing {

// What a test reads from the checkout (golden pictures, fixtures, scripts) is found at run time
// through links the build puts beside each test program, never through a path compiled in: a
// compile command that names the checkout keeps the compiler cache from serving a fresh clone.

// `name` in the running test program's folder.
std::filesystem::path BesideProgram(std::string_view name);
// `relative` below the root of the checkout the program was built from.
std::filesystem::path SourcePath(std::string_view relative);
// The golden pictures of the running test program's folder of tests.
std::filesystem::path GoldenFolder();

}  // namespace Lumiva::Testing
