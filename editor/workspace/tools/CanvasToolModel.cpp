/*
 * Finds the document's canvas sprite, makes it current on start and restyles it from the explorer.
 * Start and OnResourceItemSelected both search through CanvasSpriteOf but treat a missing canvas
 * differently: Start leaves the current sprite alone, while a choice fails. The search is repeated
 * on each call, so no sprite is kept between them. When the editor was started for a collage, the
 * explorer is set up with its items hidden.
 */
#include "editor/workspace/tools/CanvasToolModel.h"

#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/ExplorerRegistry.h"
#include "editor/workspace/IToolHost.h"
#include "editor/workspace/StartContext.h"
#include "editor/workspace/tools/ToolResources.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

CanvasToolModel::CanvasToolModel() = default;
CanvasToolModel::~CanvasToolModel() = default;

void CanvasToolModel::ProvideServices() { ProvideRow<CanvasToolModel>(ToolKind::CanvasToolModel); }

std::string CanvasToolModel::LayerTitle() const { return ToolResources::Localized("win_canvas"); }

namespace {

// The canvas, or the photo used as the canvas; a filter also clears IsNotCanvas, so the kind counts.
std::shared_ptr<SpriteViewModelBase> CanvasSpriteOf(const SpritesModel& document) {
  // The first match in the document's order wins; null entries and sprites of other kinds are
  // passed over.
  for (const auto& sprite : *document.Sprites()) {
    if (!sprite || sprite->IsNotCanvas()) continue;
    if (sprite->SpriteType() == Editor::ToolType::Canvas || sprite->SpriteType() == Editor::ToolType::StaticPhoto)
      return sprite;
  }
  return nullptr;
}

// One grid or template item is enough, whatever the others are: a list with a photo and a grid
// gives true. A missing context, resource or item list gives false.
bool StartsACollage(const ToolModelBase::StartContextPtr& startContext) {
  const auto& resource = startContext ? startContext->ResourceContext() : nullptr;
  if (!resource || !resource->Items) return false;
  for (const auto& item : *resource->Items)
    if (item && (item->Type == ToolKind::CollageGridToolModel || item->Type == ToolKind::CollageTemplateToolModel))
      return true;
  return false;
}

}  // namespace

void CanvasToolModel::SetupItemsExplorer(StartContextPtr startContext) {
  // Has to be set first: the cast below reads the same explorer back in order to hide its items.
  ItemExplorerViewModel(ToolResources::Explorer("CanvasExplorerViewModel"));
  if (!StartsACollage(startContext)) return;
  IsAutoSelectionGroupSupport(true);
  if (auto canvasExplorer = std::dynamic_pointer_cast<Explorers::ICanvasExplorer>(ItemExplorerViewModel()))
    canvasExplorer->IsItemsVisible(false);
}

ToolModelBase::Task CanvasToolModel::Start(Host editor) {
  const auto document = editor ? editor->SpritesModel() : nullptr;
  if (document) {
    if (auto canvas = CanvasSpriteOf(*document)) document->CurrentSprite(canvas);
  }
  // Nothing here waits, so this is a plain method that returns a finished task, not a coroutine.
  return Platform::Threading::TaskFactory::CompletedTask();
}

ToolModelBase::Task CanvasToolModel::OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel,
                                                            Group groupResource) {
  const auto& group = ToolResources::Required(groupResource);
  const auto item = ToolResources::FirstItem(group);
  if (!spritesModel) throw Platform::Runtime::ArgumentNullException("spritesModel");
  auto canvas = CanvasSpriteOf(*spritesModel);
  // This tool makes no sprite of its own, unlike the brushes tool, so a missing canvas is an
  // error, which the caller meets through the task.
  if (!canvas) throw Platform::Runtime::InvalidOperationException("The document has no canvas to restyle.");
  co_await canvas->ApplySettingsOnSprite(item);
}
}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::CanvasToolModel) { type.Base<LumivaPro::Editor::ToolModelBase>(); }
