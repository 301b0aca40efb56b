#pragma once

namespace LumivaPro {

// The composition root: gives every subsystem its place in the application (services, start-up hooks,
// pages, the desktop's sign-in window) before anything resolves a service or starts. The program calls it
// once from main; end-to-end tests call it to get the program's real services.
void RegisterSubsystems();

}  // namespace LumivaPro
