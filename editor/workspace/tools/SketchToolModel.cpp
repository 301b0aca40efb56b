/*
 * Places chosen sketches as numbered, titled layers in the document. SetupItemsExplorer must run
 * before a selection, because the quick flag it stores decides whether the other sprites are
 * cleared or the sketch is placed over the current one. Layers are generated last, from a group
 * whose placement and titles are already set.
 */
#include "editor/workspace/tools/SketchToolModel.h"

#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/ExplorerRegistry.h"
#include "editor/workspace/StartContext.h"
#include "editor/workspace/tools/ToolResources.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

SketchToolModel::SketchToolModel() = default;
SketchToolModel::~SketchToolModel() = default;

void SketchToolModel::ProvideServices() { ProvideRow<SketchToolModel>(ToolKind::SketchToolModel); }

std::string SketchToolModel::LayerTitle() const { return ToolResources::Localized("win_effect_sketch"); }

void SketchToolModel::SetupItemsExplorer(StartContextPtr startContext) {
  // A null context counts as not quick.
  isQuick_ = startContext && startContext->StartType() == EditorStartedContext::Contexts::StartType::Quick;
  ItemExplorerViewModel(ToolResources::Explorer("SketchExplorerViewModel"));
  if (auto sketch = std::dynamic_pointer_cast<Explorers::ISketchExplorer>(ItemExplorerViewModel())) sketch->IsQuick(isQuick_);
}

ToolModelBase::Task SketchToolModel::OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel,
                                                            Group groupResource) {
  auto& group = ToolResources::Required(groupResource);
  if (!spritesModel) throw Platform::Runtime::ArgumentNullException("spritesModel");
  auto& document = *spritesModel;
  if (isQuick_) {
    const auto& sprites = *document.Sprites();
    while (sprites.Count() > 1) {
      // Index 1 is removed until only the first sprite is left, so four sprites take three passes.
      // If a removal does not lower the count, the break keeps the loop from running forever.
      const std::size_t before = sprites.Count();
      document.Remove(sprites[1]);
      if (sprites.Count() >= before) break;
    }
  } else if (auto sketch = std::dynamic_pointer_cast<Explorers::ISketchExplorer>(ItemExplorerViewModel());
             sketch && !sketch->DefaultOrRecent() && document.CurrentSprite()) {
    // Placement changes the group itself, so it has to happen before GenerateSprite reads it.
    ToolResources::PlaceOver(group, *document.CurrentSprite());
  }
  ToolResources::NumberLayerTitles(document, group, Editor::ToolType::Sketch, "win_effect_sketch");
  group.GroupTitle = ToolResources::TitleOfSeveral(group, "win_effect_sketch");
  co_await document.GenerateSprite(groupResource);
}
}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::SketchToolModel) { type.Base<LumivaPro::Editor::ToolModelBase>(); }
