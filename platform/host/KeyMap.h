#pragma once

#include <optional>

#include "platform/ui/input/VirtualKey.h"

namespace Platform::Host {

// The virtual key of a desktop key value (a GDK keysym), or none for a key the table does not
// know: such a key is dropped rather than guessed.
std::optional<UI::VirtualKey> VirtualKeyFromKeyValue(unsigned keyValue);

}  // namespace Platform::Host
