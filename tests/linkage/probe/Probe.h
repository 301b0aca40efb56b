#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A shared library of its own that uses the platform the way the engine does: what it reads is
// what any library of the process reads.
namespace Lumiva::Linkage {

std::int64_t ClockNowSeen();
std::optional<std::string> ConfigurationValueSeen(std::string_view key);
bool TypeKnownByName(std::string_view name);

}  // namespace Lumiva::Linkage
