#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/web/IWebViewBackend.h"

namespace Platform::Host {
class HostWindow;
}
namespace Platform::Net {
class IWebAuthenticationBroker;
}

namespace LumivaPro {

class Program {
 public:
  Program() = delete;
  // The process's life after main's registrations: one instance per local folder (a later start
  // hands its activation over and ends: 0 when delivered, 1 when the instance did not answer), the
  // application object and its window, the main loop, and a restart when one was requested. On
  // the way out the work on the thread pool is stopped and waited for, so that main may return.
  // `arguments` excludes the program's name.
  static int Main(const std::vector<std::string>& arguments);

  // Makes the sign-in window over the program's window, its store in `folder`. The program's entry
  // sets it, so that only the program loads the web engine behind it; with the desktop open, Main
  // registers what it makes as the process's web authentication broker.
  using SignInWindowFactory = std::function<std::shared_ptr<Platform::Net::IWebAuthenticationBroker>(
      const Platform::Host::HostWindow& shown, const std::filesystem::path& folder)>;
  static void SetSignInWindow(SignInWindowFactory factory);

  // Makes the back-end of the web views shown in the program's window. The program's entry sets
  // it, as the sign-in window's; Main installs it once the window exists and removes it before
  // the window goes. Headless there is none, and web views fail their navigations.
  using WebViewsFactory = std::function<Platform::UI::WebViewBackendFactory(const Platform::Host::HostWindow& shown)>;
  static void SetWebViews(WebViewsFactory factory);
};

}  // namespace LumivaPro
