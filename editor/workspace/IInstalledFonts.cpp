#include "editor/workspace/IInstalledFonts.h"

#include "platform/runtime/GlobalSlot.h"

namespace Lumiva::AppManager {

namespace {
Platform::Runtime::GlobalSlot<std::shared_ptr<IInstalledFonts>> current;
}  // namespace

std::shared_ptr<IInstalledFonts> IInstalledFonts::Current() { return current.Get(); }

void IInstalledFonts::Current(std::shared_ptr<IInstalledFonts> fonts) { current.Set(std::move(fonts)); }

}  // namespace Lumiva::AppManager
