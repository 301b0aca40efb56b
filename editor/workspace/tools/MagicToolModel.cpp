/*
 * Routes a chosen magic item either to the magic layer the document already has or to a newly
 * generated one. The title is set before the two paths split, so both carry it.
 */
#include "editor/workspace/tools/MagicToolModel.h"

#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/tools/ToolResources.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

MagicToolModel::MagicToolModel() = default;
MagicToolModel::~MagicToolModel() = default;

void MagicToolModel::ProvideServices() { ProvideRow<MagicToolModel>(ToolKind::MagicToolModel); }

std::string MagicToolModel::LayerTitle() const { return ToolResources::Localized("effect_magic"); }

void MagicToolModel::SetupItemsExplorer(StartContextPtr) { ItemExplorerViewModel(ToolResources::Explorer("MagicExplorerViewModel")); }

ToolModelBase::Task MagicToolModel::OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel,
                                                           Group groupResource) {
  if (!groupResource) co_return;
  // A null first entry means nothing was chosen and ends quietly, whereas an empty list passes
  // this test and goes on to FirstItem.
  if (!groupResource->ResourceItems.empty() && !groupResource->ResourceItems.front()) co_return;
  const auto item = ToolResources::FirstItem(*groupResource);
  if (!spritesModel) throw Platform::Runtime::ArgumentNullException("spritesModel");
  item->LayerItemTitle = ToolResources::Localized("effect_magic");
  // The search covers the document, not just the current sprite, so an existing magic layer is
  // restyled even while another sprite is selected.
  if (auto magic = ToolResources::FirstOfKind(*spritesModel, Editor::ToolType::Magic)) {
    co_await magic->ApplySettingsOnSprite(item);
  } else {
    co_await spritesModel->GenerateSprite(groupResource);
  }
}
}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::MagicToolModel) { type.Base<LumivaPro::Editor::ToolModelBase>(); }
