#pragma once

#include <memory>
#include <string_view>

#include "platform/threading/Task.h"

namespace Platform::Net {
class Uri;
}

namespace Platform::UI {

// What opens an address outside the program: the desktop host installs the desktop's default
// handler, tests a recording one.
class ILauncher {
 public:
  virtual ~ILauncher() = default;
  virtual Threading::Task<bool> LaunchUriAsync(const Net::Uri& uri) = 0;
};

class Launcher {
 public:
  // Returns the launcher it replaced.
  static std::shared_ptr<ILauncher> Install(std::shared_ptr<ILauncher> launcher);

  // Only absolute http, https and mailto addresses reach the installed launcher: anything else
  // could start a local program or script. A refused address (or no launcher) gives false and a
  // line in the diagnostic trace.
  static Threading::Task<bool> LaunchUriAsync(std::string_view address);
};

}  // namespace Platform::UI
