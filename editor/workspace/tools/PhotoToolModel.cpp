/*
 * Adds the chosen photos to the document as new layers. After checking the group and the document,
 * the handler numbers the titles inside the group and passes the same group on for generation.
 * Existing photo layers are not restyled.
 */
#include "editor/workspace/tools/PhotoToolModel.h"

#include "editor/document/SpritesModel.h"
#include "editor/workspace/tools/ToolResources.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

PhotoToolModel::PhotoToolModel() = default;
PhotoToolModel::~PhotoToolModel() = default;

void PhotoToolModel::ProvideServices() { ProvideRow<PhotoToolModel>(ToolKind::PhotoToolModel); }

std::string PhotoToolModel::LayerTitle() const { return ToolResources::Localized("gen_photos"); }

void PhotoToolModel::SetupItemsExplorer(StartContextPtr) { ItemExplorerViewModel(ToolResources::Explorer("PhotoExplorerViewModel")); }

ToolModelBase::Task PhotoToolModel::OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel,
                                                   Group groupResource) {
  auto& group = ToolResources::Required(groupResource);
  if (!spritesModel) throw Platform::Runtime::ArgumentNullException("spritesModel");
  // Numbering needs the document as well as the group, hence the null check above it, and it must
  // finish before the sprites are generated.
  ToolResources::NumberLayerTitles(*spritesModel, group, Editor::ToolType::AddPhoto, "gen_photos");
  co_await spritesModel->GenerateSprite(groupResource);
}
}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::PhotoToolModel) { type.Base<LumivaPro::Editor::ToolModelBase>(); }
