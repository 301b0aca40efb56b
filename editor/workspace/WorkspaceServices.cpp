#include "editor/workspace/WorkspaceServices.h"

#include "editor/workspace/ToolBoxViewModel.h"

namespace LumivaPro::Editor::Workspace {

void ProvideServices() { ToolBoxViewModel::ProvideServices(); }

}  // namespace LumivaPro::Editor::Workspace
