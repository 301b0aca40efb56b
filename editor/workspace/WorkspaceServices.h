#pragma once

namespace LumivaPro::Editor::Workspace {

// The workspace's part of the application's start-up: its rows of the service locator (the tool
// box, the tools, the canvas and the dimension panel) and each tool's class for its kind. Called
// after the document's, whose services the workspace's view models take.
void ProvideServices();

}  // namespace LumivaPro::Editor::Workspace
