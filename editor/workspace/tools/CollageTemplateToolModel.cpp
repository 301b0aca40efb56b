/*
 * Hands each chosen template to the same collage build as the grid tool, but with the board size
 * reset and the path builder asked for whatever the layout. _sourceFile and disposal_ are members,
 * so successive choices share them.
 */
#include "editor/workspace/tools/CollageTemplateToolModel.h"

#include "editor/document/SpritesModel.h"
#include "editor/workspace/collage/CollageToolSteps.h"
#include "editor/workspace/tools/ToolResources.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

CollageTemplateToolModel::CollageTemplateToolModel() = default;
CollageTemplateToolModel::~CollageTemplateToolModel() = default;

void CollageTemplateToolModel::ProvideServices() { ProvideRow<CollageTemplateToolModel>(ToolKind::CollageTemplateToolModel); }

std::string CollageTemplateToolModel::LayerTitle() const { return ToolResources::Localized("gen_collage"); }

void CollageTemplateToolModel::SetupItemsExplorer(StartContextPtr) {
  ItemExplorerViewModel(ToolResources::Explorer("CollageTemplateExplorerViewModel"));
}

// Cancelling is lasting: a token taken from disposal_ after this is cancelled from the start, so
// later choices are covered as well as running ones.
void CollageTemplateToolModel::Dispose() { disposal_.Cancel(); }

ToolModelBase::Task CollageTemplateToolModel::OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel,
                                                           Group groupResource) {
  // Without this the tool could be destroyed while the build is awaited, and _sourceFile with it.
  const auto keepAlive = shared_from_this();
  co_await CollageToolSteps::Build(std::move(spritesModel), std::move(groupResource), _sourceFile,
                                   ToolKind::CollageTemplateToolModel, CollageToolSteps::BoardSize::Reset,
                                   CollageToolSteps::Builder::PathAlways, disposal_.Token());
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::CollageTemplateToolModel) {
  type.Base<LumivaPro::Editor::ToolModelBase>();
  type.Implements<Platform::Runtime::IDisposable>();
}
