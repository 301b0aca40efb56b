#include "editor/document/DocumentServices.h"

#include "editor/document/DXDrawingService.h"
#include "editor/document/ImageSpriteViewModel.h"

namespace LumivaPro::Editor {

void ProvideServices() {
  DXDrawingService::ProvideServices();
  ImageSpriteViewModel::RegisterKind();
}

}  // namespace LumivaPro::Editor
