#pragma once

#include <memory>

#include "platform/ui/window/Launcher.h"

namespace Platform::Host {

class HostWindow;
namespace detail {
class WeakWidget;
}

// Opens an address with the desktop's default handler for its scheme, from the host window. The
// element tree's Launcher has already refused every scheme but http, https and mailto. The
// handler is started directly, never through a shell. The task completes from the desktop's loop
// once the handler has started: false, and a line in the diagnostic trace, when none is registered
// or it could not start.
//
// Needs an open Desktop; used on the thread that runs the desktop's loop. The window may go away
// first: addresses are then opened on the default display.
class DesktopLauncher final : public UI::ILauncher {
 public:
  explicit DesktopLauncher(const HostWindow& parent);
  ~DesktopLauncher() override;

  Threading::Task<bool> LaunchUriAsync(const Net::Uri& uri) override;

 private:
  std::unique_ptr<detail::WeakWidget> parent_;
};

}  // namespace Platform::Host
