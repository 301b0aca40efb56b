#pragma once

#include <functional>

namespace Platform::Host::detail {

// Runs `call` on the desktop's thread, from its loop: WebKit is used there only.
void RunOnDesktop(std::function<void()> call);

}  // namespace Platform::Host::detail
