/*
 * Numbers the titles of the chosen stickers and has the document generate their layers. The
 * explorer supplies the group, which is changed in place before it is passed on.
 */
#include "editor/workspace/tools/StickerToolModel.h"

#include "editor/document/SpritesModel.h"
#include "editor/workspace/tools/ToolResources.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

StickerToolModel::StickerToolModel() = default;
StickerToolModel::~StickerToolModel() = default;

void StickerToolModel::ProvideServices() { ProvideRow<StickerToolModel>(ToolKind::StickerToolModel); }

std::string StickerToolModel::LayerTitle() const { return ToolResources::Localized("gen_sticker"); }

void StickerToolModel::SetupItemsExplorer(StartContextPtr) { ItemExplorerViewModel(ToolResources::Explorer("StickerExplorerViewModel")); }

ToolModelBase::Task StickerToolModel::OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel,
                                                   Group groupResource) {
  auto& group = ToolResources::Required(groupResource);
  // Both arguments are checked before any title is written, so a rejected call leaves the group as
  // it was.
  if (!spritesModel) throw Platform::Runtime::ArgumentNullException("spritesModel");
  // Must precede GenerateSprite, which receives the same group with the titles already numbered.
  ToolResources::NumberLayerTitles(*spritesModel, group, Editor::ToolType::Sticker, "gen_sticker");
  co_await spritesModel->GenerateSprite(groupResource);
}
}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::StickerToolModel) { type.Base<LumivaPro::Editor::ToolModelBase>(); }
