/*
 * Holds the process-wide settings source behind a mutex and reads settings through it, giving null
 * while no source is set.
 */
#include "network/IServerSettings.h"

#include <mutex>

namespace LumivaPro::Network {

namespace {
std::mutex mutex;
std::shared_ptr<IServerSettings> current;
}  // namespace

std::shared_ptr<IServerSettings> IServerSettings::Current() {
  std::lock_guard lock(mutex);
  return current;
}

void IServerSettings::Current(std::shared_ptr<IServerSettings> source) {
  std::lock_guard lock(mutex);
  current = std::move(source);
}

std::shared_ptr<TandemSettings> IServerSettings::CurrentOrNone() {
  // Takes its own reference first, so CurrentSettings runs without the mutex held.
  auto source = Current();
  return source ? source->CurrentSettings() : nullptr;
}

}  // namespace LumivaPro::Network
