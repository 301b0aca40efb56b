#pragma once

namespace Lumiva::AppManager {

// The start subsystem's part of the application's start-up: its steps of the start-up sequence
// (the server settings, then the recents), the shared downloader of resources and the user's
// stickers.
void RegisterStartupHooks();

}  // namespace Lumiva::AppManager
