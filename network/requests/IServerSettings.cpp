/*
 * Holds the registered settings source in one process-wide slot and reads the settings through it.
 */
#include "network/requests/IServerSettings.h"

#include "platform/runtime/GlobalSlot.h"

namespace LumivaPro::Network {

namespace {
Platform::Runtime::GlobalSlot<std::shared_ptr<IServerSettings>> current;
}  // namespace

std::shared_ptr<IServerSettings> IServerSettings::Current() {
  return current.Get();
}

void IServerSettings::Current(std::shared_ptr<IServerSettings> source) {
  current.Set(std::move(source));
}

std::shared_ptr<TandemSettings> IServerSettings::CurrentOrNone() {
  // The local copy keeps the source alive during the call, even if another one is registered
  // meanwhile.
  auto source = Current();
  return source ? source->CurrentSettings() : nullptr;
}

}  // namespace LumivaPro::Network
