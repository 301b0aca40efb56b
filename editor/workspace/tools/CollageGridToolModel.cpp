/*
 * Hands each chosen grid to the shared collage build, asking for the board size from the layout
 * and the builder by layout. The photo in _sourceFile stays with the tool from one choice to the
 * next, and disposal_ gives each build a token that Dispose cancels.
 */
#include "editor/workspace/tools/CollageGridToolModel.h"

#include "editor/document/SpritesModel.h"
#include "editor/workspace/collage/CollageToolSteps.h"
#include "editor/workspace/tools/ToolResources.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

CollageGridToolModel::CollageGridToolModel() = default;
CollageGridToolModel::~CollageGridToolModel() = default;

void CollageGridToolModel::ProvideServices() { ProvideRow<CollageGridToolModel>(ToolKind::CollageGridToolModel); }

// The layer has a title key of its own, not the tool's ToolTitleKey.
std::string CollageGridToolModel::LayerTitle() const { return ToolResources::Localized("gen_collage"); }

void CollageGridToolModel::SetupItemsExplorer(StartContextPtr) {
  ItemExplorerViewModel(ToolResources::Explorer("CollageGridExplorerViewModel"));
}

void CollageGridToolModel::Dispose() { disposal_.Cancel(); }

ToolModelBase::Task CollageGridToolModel::OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel,
                                                           Group groupResource) {
  // Kept in the coroutine frame so that the tool, and with it _sourceFile, lasts until the build
  // ends.
  const auto keepAlive = shared_from_this();
  co_await CollageToolSteps::Build(std::move(spritesModel), std::move(groupResource), _sourceFile,
                                   ToolKind::CollageGridToolModel, CollageToolSteps::BoardSize::FromLayout,
                                   CollageToolSteps::Builder::ByLayout, disposal_.Token());
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::CollageGridToolModel) {
  type.Base<LumivaPro::Editor::ToolModelBase>();
  type.Implements<Platform::Runtime::IDisposable>();
}
