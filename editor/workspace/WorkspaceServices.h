#pragma once

namespace LumivaPro::Editor::Workspace {

// The workspace's part of the application's start-up: its rows of the service locator (the tool
// box and the tools) and each tool's class for its kind.
void ProvideServices();

}  // namespace LumivaPro::Editor::Workspace
