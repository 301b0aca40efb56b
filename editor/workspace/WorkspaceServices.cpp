#include "editor/workspace/WorkspaceServices.h"

#include "editor/workspace/DrawingViewModel.h"
#include "editor/workspace/SpriteDimensionViewModel.h"

namespace LumivaPro::Editor::Workspace {

void ProvideServices() {
  DrawingViewModel::ProvideServices();
  SpriteDimensionViewModel::ProvideServices();
}

}  // namespace LumivaPro::Editor::Workspace
