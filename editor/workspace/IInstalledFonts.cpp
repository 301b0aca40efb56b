/*
 * Keeps the registered font source in one global slot; a later registration replaces it, and
 * readers must handle null before the first.
 */
#include "editor/workspace/IInstalledFonts.h"

#include "platform/runtime/GlobalSlot.h"

namespace Lumiva::AppManager {

namespace {
Platform::Runtime::GlobalSlot<std::shared_ptr<IInstalledFonts>> installedFonts;
}  // namespace

std::shared_ptr<IInstalledFonts> IInstalledFonts::Current() { return installedFonts.Get(); }

void IInstalledFonts::Current(std::shared_ptr<IInstalledFonts> fonts) { installedFonts.Set(std::move(fonts)); }

}  // namespace Lumiva::AppManager
