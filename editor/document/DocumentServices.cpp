/*
 * Passes the application's start-up call on to the document's own classes, so each one supplies
 * its service rows or sprite kind from its own code.
 */
#include "editor/document/DocumentServices.h"

#include "editor/document/CanvasSpriteViewModel.h"
#include "editor/document/DXDrawingService.h"
#include "editor/document/ExposureSpriteViewModel.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "editor/document/PhotoAsCanvasSpriteViewModel.h"
#include "editor/document/SpritesModel.h"
#include "editor/document/TextSpriteViewModel.h"

namespace LumivaPro::Editor {

void ProvideServices() {
  DXDrawingService::ProvideServices();
  // Registering builds no sprite: ExposureSpriteViewModel, for one, only hands the factory a
  // lambda.
  ImageSpriteViewModel::RegisterKind();
  CanvasSpriteViewModel::RegisterKind();
  TextSpriteViewModel::RegisterKind();
  ExposureSpriteViewModel::RegisterKind();
  PhotoAsCanvasSpriteViewModel::RegisterKind();
  SpritesModel::ProvideServices();
}

}  // namespace LumivaPro::Editor
