#pragma once

#include "platform/threading/Task.h"
#include "platform/threading/UnhandledErrors.h"

namespace LumivaPro::Views {

// Runs a view's click or load work without blocking its handler; a failure is logged once and
// told to the user.
Platform::Threading::FireAndForget RunViewClick(Platform::Threading::Task<void> work);

}  // namespace LumivaPro::Views
