#include "editor/document/DocumentServices.h"

#include "editor/document/DXDrawingService.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "editor/document/SpritesModel.h"

namespace LumivaPro::Editor {

void ProvideServices() {
  DXDrawingService::ProvideServices();
  ImageSpriteViewModel::RegisterKind();
  SpritesModel::ProvideServices();
}

}  // namespace LumivaPro::Editor
