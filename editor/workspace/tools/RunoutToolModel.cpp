/*
 * Keeps to one pixel stretch layer where possible: the first choice generates it, and later
 * choices restyle an existing one. The document is searched first, and the current sprite then
 * takes precedence if it is of the same kind.
 */
#include "editor/workspace/tools/RunoutToolModel.h"

#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/tools/ToolResources.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

RunoutToolModel::RunoutToolModel() = default;
RunoutToolModel::~RunoutToolModel() = default;

void RunoutToolModel::ProvideServices() { ProvideRow<RunoutToolModel>(ToolKind::RunoutToolModel); }

std::string RunoutToolModel::LayerTitle() const { return ToolResources::Localized("win_pixel_stretch"); }

void RunoutToolModel::SetupItemsExplorer(StartContextPtr) { ItemExplorerViewModel(ToolResources::Explorer("RunOutExplorerViewModel")); }

ToolModelBase::Task RunoutToolModel::OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel,
                                                            Group groupResource) {
  auto& group = ToolResources::Required(groupResource);
  if (!spritesModel) throw Platform::Runtime::ArgumentNullException("spritesModel");
  auto runout = ToolResources::FirstOfKind(*spritesModel, Editor::ToolType::Runout);
  if (!runout) {
    // The whole group is passed on as it came; the title below is set only when restyling.
    co_await spritesModel->GenerateSprite(groupResource);
    co_return;
  }
  const auto item = ToolResources::FirstItem(group);
  const auto& current = spritesModel->CurrentSprite();
  // With two such layers, the search returns the first; if the second is current, that one is
  // restyled instead.
  if (current && current->SpriteType() == Editor::ToolType::Runout) runout = current;
  item->LayerItemTitle = ToolResources::Localized("win_pixel_stretch");
  co_await runout->ApplySettingsOnSprite(item);
}
}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::RunoutToolModel) { type.Base<LumivaPro::Editor::ToolModelBase>(); }
