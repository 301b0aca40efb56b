#pragma once

namespace LumivaPro::Editor::Workspace {

// The workspace's part of the application's start-up: its rows of the service locator (the tool
// box, the tools and each tool's class for its kind, the canvas and dimension view models). Called
// after the document's, whose services the workspace's view models take.
void ProvideServices();

}  // namespace LumivaPro::Editor::Workspace
