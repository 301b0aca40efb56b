/*
 * Starts a brush that paints back, with size 50 and hardness and opacity 100, by switching the
 * editor's erasers with true where the eraser tool passes false. Start then resets the current
 * image sprite and completes synchronously.
 */
#include "editor/workspace/tools/DrawToolModel.h"

#include "editor/document/ImageSpriteViewModel.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/IToolHost.h"
#include "editor/workspace/tools/ToolResources.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

DrawToolModel::DrawToolModel() {
  Size(50);
  Hardness(100);
  Opacity(100);
}
DrawToolModel::~DrawToolModel() = default;

void DrawToolModel::ProvideServices() { ProvideRow<DrawToolModel>(ToolKind::DrawToolModel); }

ToolModelBase::Task DrawToolModel::Start(Host editor) {
  DriveErasers(editor, true);
  const auto document = editor ? editor->SpritesModel() : nullptr;
  // A missing editor, document or sprite gives a null cast, and a sprite of another kind keeps its
  // points and its shape-erase flag.
  if (auto image = std::dynamic_pointer_cast<ImageSpriteViewModel>(document ? document->CurrentSprite() : nullptr)) {
    image->IsShapeErase(false);
    if (image->Points()) image->Points()->Clear();
  }
  return Platform::Threading::TaskFactory::CompletedTask();
}
}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::DrawToolModel) { type.Base<LumivaPro::Editor::BrushToolModelBase>(); }
