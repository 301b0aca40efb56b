/*
 * Keeps a brush layer ready for drawing and sends pointer strokes to it. Start adds an empty layer
 * when the current sprite isn't a brush layer, a choice in the explorer restyles the current one
 * or adds another, and Finish clears out the layers left undrawn. Both ways of adding go through
 * Generate, which numbers the layer. The handlers for press, move and release replace the base
 * class's eraser handling and look up the current brush layer on each event.
 */
#include "editor/workspace/tools/BrushesToolModel.h"

#include <vector>

#include "editor/document/BrushSpriteViewModel.h"
#include "editor/document/LoadingScope.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/IToolHost.h"
#include "editor/workspace/tools/ToolResources.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/security/Guid.h"

namespace LumivaPro::Editor {

BrushesToolModel::BrushesToolModel() { IsSupportSpriteCreationOnNavigate(true); }
BrushesToolModel::~BrushesToolModel() = default;

void BrushesToolModel::ProvideServices() { ProvideRow<BrushesToolModel>(ToolKind::BrushesToolModel); }

std::string BrushesToolModel::LayerTitle() const { return ToolResources::Localized("win_brushes"); }

namespace {

std::shared_ptr<BrushSpriteViewModel> CurrentBrushSprite(const ToolModelBase::Host& editor) {
  const auto document = editor ? editor->SpritesModel() : nullptr;
  return std::dynamic_pointer_cast<BrushSpriteViewModel>(document ? document->CurrentSprite() : nullptr);
}

}  // namespace

void BrushesToolModel::SetupItemsExplorer(StartContextPtr) {
  ItemExplorerViewModel(ToolResources::Explorer("BrushesExplorerViewModel"));
}

// Numbers the group's first non-null item, then has the document make the sprite. Counting from 1,
// two layers get 1 and 2; if the second is removed, the next one still gets 3. A group without a
// usable item uses up no number.
ToolModelBase::Task BrushesToolModel::Generate(std::shared_ptr<Editor::SpritesModel> document, Group group) {
  // Lives in the coroutine frame, so it lasts until the sprite is made or the making fails.
  LoadingScope loading;
  for (const auto& item : group->ResourceItems)
    if (item) {
      item->LayerItemTitle = ToolResources::Numbered("win_brushes", layerCounter_++);
      break;
    }
  co_await document->GenerateSprite(group);
}

ToolModelBase::Task BrushesToolModel::Start(Host editor) {
  const auto document = editor ? editor->SpritesModel() : nullptr;
  // Leaving here when a brush layer is already current keeps repeated starts from piling up empty
  // layers.
  if (!document || std::dynamic_pointer_cast<BrushSpriteViewModel>(document->CurrentSprite())) co_return;
  auto layer = std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>();
  layer->Type = ToolKind::BrushesToolModel;
  layer->ResourceGroupId = Platform::Security::Guid::NewGuid();
  layer->ResourceItemType = ResourceItemType::Brushes;
  auto group = std::make_shared<GroupResource>();
  group->ResourceItems.push_back(std::move(layer));
  co_await Generate(document, std::move(group));
}

ToolModelBase::Task BrushesToolModel::Finish(Host editor) {
  const auto document = editor ? editor->SpritesModel() : nullptr;
  if (!document) co_return;
  // Collected first and removed afterwards, so that Remove doesn't run while the sprite list is
  // being walked.
  std::vector<std::shared_ptr<SpriteViewModelBase>> unchanged;
  for (const auto& sprite : *document->Sprites())
    if (sprite && sprite->SpriteType() == Editor::ToolType::Brushes && !sprite->HasChanges()) unchanged.push_back(sprite);
  for (const auto& sprite : unchanged) document->Remove(sprite);
}

ToolModelBase::Task BrushesToolModel::OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel,
                                                             Group groupResource) {
  auto& group = ToolResources::Required(groupResource);
  const auto item = ToolResources::FirstItem(group);
  // Thrown inside the coroutine, so the caller meets the error through the task.
  if (!spritesModel) throw Platform::Runtime::ArgumentNullException("spritesModel");
  if (item->Stamp) {
    if (auto brush = std::dynamic_pointer_cast<BrushSpriteViewModel>(spritesModel->CurrentSprite())) {
      co_await brush->ApplySettingsOnSprite(item);
      co_return;
    }
  }
  co_await Generate(spritesModel, groupResource);
}

void BrushesToolModel::OnPointerPressed(Platform::UI::Point, Host editor) {
  auto brush = CurrentBrushSprite(editor);
  // Press and release share the same texture test, so a layer without textures gets neither. The
  // point comes from the sprite itself, not from the event.
  if (brush && !brush->Textures().empty()) brush->DrawBrushesPress(brush->MouseCurrentPointOnThis());
}

void BrushesToolModel::OnPointerMoved(Platform::UI::Point, Host editor, bool isInContact) {
  // There is no texture test here, and moves are passed on without contact too; the flag tells the
  // sprite which case it is.
  if (auto brush = CurrentBrushSprite(editor)) brush->ProcessDrawing(isInContact);
}

void BrushesToolModel::OnPointerReleased(Platform::UI::Point, Host editor) {
  auto brush = CurrentBrushSprite(editor);
  if (brush && !brush->Textures().empty()) brush->DrawBrushesRelease();
}
}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::BrushesToolModel) { type.Base<LumivaPro::Editor::BrushToolModelBase>(); }
