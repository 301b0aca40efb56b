/*
 * Runs the registration step of each workspace class in one place, so that the service locator can
 * later build the tool box, the tools, the view models and the commands factory. The tool box
 * depends on these calls indirectly: it asks for its tools by kind when AllTools is first read,
 * and each kind must have its class registered by then. Adding a tool therefore means adding its
 * call here as well as its kind to ToolBoxViewModel::ToolOrder.
 */
#include "editor/workspace/WorkspaceServices.h"

#include "editor/workspace/DrawingViewModel.h"
#include "editor/workspace/EditorViewModel.h"
#include "editor/workspace/ItemsExplorerViewModel.h"
#include "editor/workspace/SpriteDimensionViewModel.h"
#include "editor/workspace/ToolBoxViewModel.h"
#include "editor/workspace/commands/CommandsFactory.h"
#include "editor/workspace/panels/CommandBoxViewModel.h"
#include "editor/workspace/panels/EditorCommandViewModel.h"
#include "editor/workspace/panels/LayerViewModel.h"
#include "editor/workspace/panels/SettingsGroupViewModel.h"
#include "editor/workspace/panels/SettingsViewModel.h"
#include "editor/workspace/tools/BrushesToolModel.h"
#include "editor/workspace/tools/CanvasEffectToolModel.h"
#include "editor/workspace/tools/CanvasToolModel.h"
#include "editor/workspace/tools/CollageGridToolModel.h"
#include "editor/workspace/tools/CollageTemplateToolModel.h"
#include "editor/workspace/tools/ColorExposureToolModel.h"
#include "editor/workspace/tools/DoubleExposureToolModel.h"
#include "editor/workspace/tools/DrawToolModel.h"
#include "editor/workspace/tools/EraserToolModel.h"
#include "editor/workspace/tools/LassoToolModel.h"
#include "editor/workspace/tools/LutEffectToolModel.h"
#include "editor/workspace/tools/MagicToolModel.h"
#include "editor/workspace/tools/MaskToolModel.h"
#include "editor/workspace/tools/PersonCutOutToolModel.h"
#include "editor/workspace/tools/PhotoToolModel.h"
#include "editor/workspace/tools/PolygonToolModel.h"
#include "editor/workspace/tools/RunoutToolModel.h"
#include "editor/workspace/tools/ShapeEraseToolModel.h"
#include "editor/workspace/tools/SketchToolModel.h"
#include "editor/workspace/tools/StaticPhotoToolModel.h"
#include "editor/workspace/tools/StickerToolModel.h"
#include "editor/workspace/tools/StyleTransferToolModel.h"
#include "editor/workspace/tools/TemplateToolModel.h"
#include "editor/workspace/tools/TextToolModel.h"

namespace LumivaPro::Editor::Workspace {

void ProvideServices() {
  // May precede the tools, because this only supplies a factory, and even a constructed tool box
  // resolves no tool until AllTools is read.
  ToolBoxViewModel::ProvideServices();
  // The order of the tool calls here does not set the order in the tool box, which comes from
  // ToolOrder.
  CanvasToolModel::ProvideServices();
  PhotoToolModel::ProvideServices();
  LutEffectToolModel::ProvideServices();
  MaskToolModel::ProvideServices();
  StickerToolModel::ProvideServices();
  TextToolModel::ProvideServices();
  BrushesToolModel::ProvideServices();
  PolygonToolModel::ProvideServices();
  MagicToolModel::ProvideServices();
  SketchToolModel::ProvideServices();
  ColorExposureToolModel::ProvideServices();
  DoubleExposureToolModel::ProvideServices();
  RunoutToolModel::ProvideServices();
  EraserToolModel::ProvideServices();
  DrawToolModel::ProvideServices();
  LassoToolModel::ProvideServices();
  ShapeEraseToolModel::ProvideServices();
  StaticPhotoToolModel::ProvideServices();
  DrawingViewModel::ProvideServices();
  SpriteDimensionViewModel::ProvideServices();
  // The remaining tools. Together with the group above, there is one call for each of the 24 kinds
  // in ToolOrder; dropping one would leave its kind without a class and make AllTools throw for
  // the whole tool box, not just for that tool.
  CanvasEffectToolModel::ProvideServices();
  StyleTransferToolModel::ProvideServices();
  PersonCutOutToolModel::ProvideServices();
  CollageGridToolModel::ProvideServices();
  CollageTemplateToolModel::ProvideServices();
  TemplateToolModel::ProvideServices();
  ItemsExplorerViewModel::ProvideServices();
  EditorViewModel::ProvideServices();
  SettingsViewModel::ProvideServices();
  SettingsGroupViewModel::ProvideServices();
  EditorCommandViewModel::ProvideServices();
  LayerViewModel::ProvideServices();
  CommandBoxViewModel::ProvideServices();
  CommandsFactory::ProvideServices();
}

}  // namespace LumivaPro::Editor::Workspace
