/*
 * Points the app's data and cache folders at temporary ones through environment variables, and
 * puts the variables back when the object is destroyed. Every change goes through SetEnvironment,
 * which saves the old value first.
 */
#include "tests/support/AppFolders.h"

#include <stdlib.h>

#include "tests/support/FileText.h"

namespace Lumiva::Testing {

AppFolders::AppFolders() {
  SetEnvironment("LUMIVA_DATA_DIR", local_.Path().string());
  SetEnvironment("LUMIVA_CACHE_DIR", temporary_.Path().string());
}

AppFolders::~AppFolders() {
  // Newest first, so a variable set twice gets its first saved value back.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    // An empty optional means the variable was not set before, so it is removed rather than set to
    // an empty text.
    if (it->second)
      ::setenv(it->first.c_str(), it->second->c_str(), 1);
    else
      ::unsetenv(it->first.c_str());
  }
}

// Puts a regular file where a parent folder would have to be, so the data folder below it cannot
// be created.
void AppFolders::BlockLocalFolder() {
  WriteText(Local() / "blocker", "");
  SetEnvironment("LUMIVA_DATA_DIR", (Local() / "blocker" / "data").string());
}

void AppFolders::SetEnvironment(const std::string& name, std::optional<std::string> value) {
  const char* previous = ::getenv(name.c_str());
  // Copied before the change, because setenv may invalidate the pointer from getenv.
  saved_.emplace_back(name, previous ? std::optional<std::string>(previous) : std::nullopt);
  if (value)
    ::setenv(name.c_str(), value->c_str(), 1);
  else
    ::unsetenv(name.c_str());
}

}  // namespace Lumiva::Testing
