/*
 * Each function asks the platform afresh and keeps nothing, so a caller can change the state
 * between two calls and see whether this library notices.
 */
#include "tests/linkage/probe/Probe.h"

#include "platform/runtime/Type.h"
#include "platform/storage/AppConfig.h"
#include "platform/threading/Clock.h"

namespace Lumiva::Linkage {

std::int64_t ClockNowSeen() { return Platform::Threading::Clock::Current()->Now().count(); }

std::optional<std::string> ConfigurationValueSeen(std::string_view key) {
  return Platform::Storage::AppConfig::Current()->Find(key);
}

bool TypeKnownByName(std::string_view name) {
  return static_cast<bool>(Platform::Runtime::Type::FindByName(name));
}

}  // namespace Lumiva::Linkage
