/*
 * Switches the tool box to the tool that the start context names. SetupItemsExplorer must run
 * before Start, since it stores the kind that Start looks for.
 */
#include "editor/workspace/tools/StaticPhotoToolModel.h"

#include "editor/workspace/IToolHost.h"
#include "editor/workspace/StartContext.h"
#include "editor/workspace/ToolBoxViewModel.h"
#include "editor/workspace/tools/ToolResources.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

StaticPhotoToolModel::StaticPhotoToolModel() = default;
StaticPhotoToolModel::~StaticPhotoToolModel() = default;

void StaticPhotoToolModel::ProvideServices() { ProvideRow<StaticPhotoToolModel>(ToolKind::StaticPhotoToolModel); }

void StaticPhotoToolModel::SetupItemsExplorer(StartContextPtr startContext) {
  ItemExplorerViewModel(nullptr);
  // A null context clears the kind, so nothing is carried over from an earlier start.
  selectedToolType_ = startContext ? startContext->SelectedToolType() : std::nullopt;
}

ToolModelBase::Task StaticPhotoToolModel::Start(Host editor) {
  const auto toolBox = editor ? editor->ToolBoxViewModel() : nullptr;
  if (!toolBox) return Platform::Threading::TaskFactory::CompletedTask();
  std::shared_ptr<ToolModelBase> found;
  if (selectedToolType_) {
    for (const auto& tool : *toolBox->AllTools()) {
      // Null entries are skipped, and the exact match keeps a tool derived from the wanted class
      // from being taken for it.
      if (tool && ToolModelBase::IsExactly(*tool, *selectedToolType_)) {
        found = tool;
        break;
      }
    }
  }
  // When nothing was recorded or matched, found is still null, and this clears the selection
  // instead of leaving the old tool active.
  toolBox->SelectedTool(std::move(found));
  return Platform::Threading::TaskFactory::CompletedTask();
}
}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::StaticPhotoToolModel) { type.Base<LumivaPro::Editor::ToolModelBase>(); }
