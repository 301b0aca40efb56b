/*
 * Opens the exposure explorer on the double exposure catalogue and applies what is chosen there to
 * sprites already in the document. No sprite is generated here; the handler validates its two
 * arguments and delegates the rest.
 */
#include "editor/workspace/tools/DoubleExposureToolModel.h"

#include "editor/document/SpritesModel.h"
#include "editor/workspace/tools/ToolResources.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

DoubleExposureToolModel::DoubleExposureToolModel() = default;
DoubleExposureToolModel::~DoubleExposureToolModel() = default;

void DoubleExposureToolModel::ProvideServices() { ProvideRow<DoubleExposureToolModel>(ToolKind::DoubleExposureToolModel); }

std::string DoubleExposureToolModel::LayerTitle() const { return ToolResources::Localized("win_double_exposure"); }

void DoubleExposureToolModel::SetupItemsExplorer(StartContextPtr) {
  // The catalogue string must stay distinct from the colour tool's, since both tools name the same
  // explorer.
  ItemExplorerViewModel(ToolResources::Explorer("ExposureExplorerViewModel", std::string("DoubleExposure")));
}

ToolModelBase::Task DoubleExposureToolModel::OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel,
                                                   Group groupResource) {
  ToolResources::Required(groupResource);
  if (!spritesModel) throw Platform::Runtime::ArgumentNullException("spritesModel");
  // Pairs run only as far as the shorter list: three items over two sprites restyle two, and the
  // third item is left unused.
  co_await ToolResources::ApplyPairwise(spritesModel, groupResource, "win_double_exposure");
}
}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::DoubleExposureToolModel) { type.Base<LumivaPro::Editor::ToolModelBase>(); }
