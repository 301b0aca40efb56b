#pragma once

#include <string>
#include <string_view>

namespace Platform::Host::detail {

// How the web engine's traces name an address: its host, or its scheme when it has none. Never
// its path or query, which may carry codes and tokens.
std::string TracedPlace(std::string_view address);
// An absolute http or https address with a host: the only kind the desktop's web views load.
bool IsWebAddress(std::string_view address);

}  // namespace Platform::Host::detail
