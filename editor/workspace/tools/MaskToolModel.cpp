/*
 * Turns the chosen overlays into new layers, each selection adding to the document and not
 * restyling what is there. The handler validates the group and the document, writes the titles
 * into the group, and only then generates sprites from it.
 */
#include "editor/workspace/tools/MaskToolModel.h"

#include "editor/document/SpritesModel.h"
#include "editor/workspace/tools/ToolResources.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

MaskToolModel::MaskToolModel() = default;
MaskToolModel::~MaskToolModel() = default;

void MaskToolModel::ProvideServices() { ProvideRow<MaskToolModel>(ToolKind::MaskToolModel); }

std::string MaskToolModel::LayerTitle() const { return ToolResources::Localized("gen_mask"); }

void MaskToolModel::SetupItemsExplorer(StartContextPtr) { ItemExplorerViewModel(ToolResources::Explorer("MaskExplorerViewModel")); }

ToolModelBase::Task MaskToolModel::OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel,
                                                   Group groupResource) {
  auto& group = ToolResources::Required(groupResource);
  if (!spritesModel) throw Platform::Runtime::ArgumentNullException("spritesModel");
  // Titles have to be in place before GenerateSprite receives the group.
  ToolResources::NumberLayerTitles(*spritesModel, group, Editor::ToolType::Mask, "gen_mask");
  // The group gets a title of its own besides those of its items, a step the photo tool does not
  // take.
  group.GroupTitle = ToolResources::TitleOfSeveral(group, "gen_mask");
  co_await spritesModel->GenerateSprite(groupResource);
}
}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::MaskToolModel) { type.Base<LumivaPro::Editor::ToolModelBase>(); }
