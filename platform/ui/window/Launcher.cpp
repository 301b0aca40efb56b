/*
 * Lets only certain address schemes through to the one installed launcher, and answers a refusal
 * with a trace line and a completed false.
 */
#include "platform/ui/window/Launcher.h"

#include <string>

#include "platform/net/Uri.h"
#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/GlobalSlot.h"

namespace Platform::UI {

namespace {
Runtime::GlobalSlot<std::shared_ptr<ILauncher>> g_launcher;

Threading::Task<bool> Refuse(std::string_view why, std::string_view address) {
  Runtime::DiagnosticTrace::Write("Launcher: " + std::string(why) + ": " + std::string(address));
  return Threading::TaskFactory::FromResult(false);
}
}  // namespace

std::shared_ptr<ILauncher> Launcher::Install(std::shared_ptr<ILauncher> launcher) {
  return g_launcher.Exchange(std::move(launcher));
}

Threading::Task<bool> Launcher::LaunchUriAsync(std::string_view address) {
  auto uri = Net::Uri::TryCreate(address);
  // Comes before the scheme is read, since text that gives no Uri leaves nothing to ask.
  if (!uri || !uri->IsAbsoluteUri()) return Refuse("refused an address that is not absolute", address);
  auto scheme = uri->Scheme();
  if (scheme != "http" && scheme != "https" && scheme != "mailto")
    return Refuse("refused the scheme \"" + scheme + "\"", address);
  // The local pointer keeps this launcher alive through the call, even if Install replaces it
  // meanwhile.
  auto launcher = g_launcher.Get();
  if (!launcher) return Refuse("no launcher for", address);
  return launcher->LaunchUriAsync(*uri);
}

}  // namespace Platform::UI
