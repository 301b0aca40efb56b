#include "editor/document/DocumentServices.h"

#include "editor/document/BrushSpriteViewModel.h"
#include "editor/document/CanvasEffectSpriteViewModel.h"
#include "editor/document/CanvasSpriteViewModel.h"
#include "editor/document/CollageFrameSpriteViewModel.h"
#include "editor/document/DXDrawingService.h"
#include "editor/document/ExposureSpriteViewModel.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "editor/document/LutEffectSpriteViewModel.h"
#include "editor/document/MagicSpriteViewModel.h"
#include "editor/document/PhotoAsCanvasSpriteViewModel.h"
#include "editor/document/PolygonSpriteViewModel.h"
#include "editor/document/RunoutSpriteViewModel.h"
#include "editor/document/SketchSpriteViewModel.h"
#include "editor/document/SpritesModel.h"
#include "editor/document/StyleTransferSpriteViewModel.h"
#include "editor/document/TextSpriteViewModel.h"
#include "editor/document/WindowSpriteViewModel.h"
#include "editor/document/plugins/PluginTools.h"

namespace LumivaPro::Editor {

void ProvideServices() {
  DXDrawingService::ProvideServices();
  ImageSpriteViewModel::RegisterKind();
  CanvasSpriteViewModel::RegisterKind();
  TextSpriteViewModel::RegisterKind();
  ExposureSpriteViewModel::RegisterKind();
  PhotoAsCanvasSpriteViewModel::RegisterKind();
  CollageFrameSpriteViewModel::RegisterKind();
  WindowSpriteViewModel::RegisterKind();
  RunoutSpriteViewModel::RegisterKind();
  MagicSpriteViewModel::RegisterKind();
  LutEffectSpriteViewModel::RegisterKind();
  StyleTransferSpriteViewModel::RegisterKind();
  PolygonSpriteViewModel::RegisterKind();
  CanvasEffectSpriteViewModel::RegisterKind();
  SpritesModel::ProvideServices();
  BrushSpriteViewModel::RegisterKind();
  SketchSpriteViewModel::RegisterKind();
  PluginTools::ProvideServices();
}

}  // namespace LumivaPro::Editor
