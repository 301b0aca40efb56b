#pragma once

namespace LumivaPro::Analytics {

// Supplies the analytics rows of the service locator's table (the log service behind
// ILogService, a singleton made on first resolution). The program's start-up calls it before
// ServiceLocator::Configure.
void ProvideServices();

// Gives the shell's start-up the upload timers and the start events.
void RegisterStartupHooks();

}  // namespace LumivaPro::Analytics
