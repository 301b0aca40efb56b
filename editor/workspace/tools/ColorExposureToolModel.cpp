/*
 * Opens the exposure explorer on the colour catalogue and turns a choice made there into restyled
 * sprites. The selection handler checks the group and then the document, and leaves the pairing of
 * items with sprites to the shared helper.
 */
#include "editor/workspace/tools/ColorExposureToolModel.h"

#include "editor/document/SpritesModel.h"
#include "editor/workspace/tools/ToolResources.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

ColorExposureToolModel::ColorExposureToolModel() = default;
ColorExposureToolModel::~ColorExposureToolModel() = default;

void ColorExposureToolModel::ProvideServices() { ProvideRow<ColorExposureToolModel>(ToolKind::ColorExposureToolModel); }

std::string ColorExposureToolModel::LayerTitle() const { return ToolResources::Localized("win_color_exposure"); }

void ColorExposureToolModel::SetupItemsExplorer(StartContextPtr) {
  // The double exposure tool asks for the same explorer by name; this second argument alone tells
  // the two requests apart.
  ItemExplorerViewModel(ToolResources::Explorer("ExposureExplorerViewModel", std::string("ColorExposure")));
}

ToolModelBase::Task ColorExposureToolModel::OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel,
                                                   Group groupResource) {
  // Called for its check alone: the returned group is dropped, and the pairwise helper receives
  // the original pointer.
  ToolResources::Required(groupResource);
  if (!spritesModel) throw Platform::Runtime::ArgumentNullException("spritesModel");
  co_await ToolResources::ApplyPairwise(spritesModel, groupResource, "win_color_exposure");
}
}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::ColorExposureToolModel) { type.Base<LumivaPro::Editor::ToolModelBase>(); }
