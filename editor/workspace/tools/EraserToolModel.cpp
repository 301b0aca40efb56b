/*
 * Starts an erasing brush with size 50 and hardness and opacity 100, by switching the editor's
 * erasers with false. Start then drops the outline points of the current sprite and completes
 * synchronously.
 */
#include "editor/workspace/tools/EraserToolModel.h"

#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/IToolHost.h"
#include "editor/workspace/tools/ToolResources.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

EraserToolModel::EraserToolModel() {
  Size(50);
  Hardness(100);
  Opacity(100);
}
EraserToolModel::~EraserToolModel() = default;

void EraserToolModel::ProvideServices() { ProvideRow<EraserToolModel>(ToolKind::EraserToolModel); }

ToolModelBase::Task EraserToolModel::Start(Host editor) {
  DriveErasers(editor, false);
  const auto document = editor ? editor->SpritesModel() : nullptr;
  // Unlike the draw tool, this resets a sprite of whatever kind, not just an image; without an
  // editor or document nothing is reset.
  if (const auto sprite = document ? document->CurrentSprite() : nullptr) {
    if (sprite->Points()) sprite->Points()->Clear();
    sprite->IsShapeErase(false);
  }
  return Platform::Threading::TaskFactory::CompletedTask();
}
}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::EraserToolModel) { type.Base<LumivaPro::Editor::BrushToolModelBase>(); }
