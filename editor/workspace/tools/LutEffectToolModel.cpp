/*
 * Applies a chosen filter to the document in one of three ways: removing the filter for "None",
 * restyling the filter that is current, or generating a new one. Outside quick mode the new filter
 * is placed over the sprite that was current and grouped with it. The quick flag is set when the
 * explorer is set up, so that call has to precede a selection.
 */
#include "editor/workspace/tools/LutEffectToolModel.h"

#include "editor/document/LutEffectSpriteViewModel.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/ExplorerRegistry.h"
#include "editor/workspace/StartContext.h"
#include "editor/workspace/tools/ToolResources.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

LutEffectToolModel::LutEffectToolModel() = default;
LutEffectToolModel::~LutEffectToolModel() = default;

void LutEffectToolModel::ProvideServices() { ProvideRow<LutEffectToolModel>(ToolKind::LutEffectToolModel); }

std::string LutEffectToolModel::LayerTitle() const { return ToolResources::Localized("win_filters"); }

void LutEffectToolModel::SetupItemsExplorer(StartContextPtr startContext) {
  // A missing start context counts as not quick.
  isQuick_ = startContext && startContext->StartType() == EditorStartedContext::Contexts::StartType::Quick;
  ItemExplorerViewModel(ToolResources::Explorer("LutEffectExplorerViewModel"));
  if (auto lut = std::dynamic_pointer_cast<Explorers::ILutEffectExplorer>(ItemExplorerViewModel())) lut->IsQuick(isQuick_);
}

ToolModelBase::Task LutEffectToolModel::OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel,
                                                               Group groupResource) {
  auto& group = ToolResources::Required(groupResource);
  const auto item = ToolResources::FirstItem(group);
  if (!spritesModel) throw Platform::Runtime::ArgumentNullException("spritesModel");
  auto& document = *spritesModel;
  item->LayerItemTitle = ToolResources::Localized("win_filters");
  // An item without additional info still counts as an effect as long as it has resources, because
  // an empty optional differs from "None".
  const bool isEffect = item->Resources && item->AdditionalInfo != std::optional<std::string>("None");
  if (!isEffect) {
    if (auto filter = ToolResources::FirstOfKind(document, Editor::ToolType::Effect)) {
      document.IsGroupView(false);
      document.Remove(filter);
    }
    co_return;
  }
  // A current filter is restyled in place, so no second layer or group is made.
  if (document.CurrentSprite() && document.CurrentSprite()->SpriteType() == Editor::ToolType::Effect) {
    co_await document.CurrentSprite()->ApplySettingsOnSprite(item);
    co_return;
  }
  // Held as a copy, because generating the filter can change which sprite is current and this one
  // is needed afterwards.
  const auto base = document.CurrentSprite();
  if (auto filter = ToolResources::FirstOfKind(document, Editor::ToolType::Effect)) {
    const auto& group = document.CurrentGroup();
    // If the filter and the current group both carry id 7, the filter is replaced; if the current
    // group is 8, it stays, unless the mode is quick.
    const bool overThisGroup =
        group && filter->ResourceContext() && filter->ResourceContext()->ResourceGroupId == group->GroupId();
    if (overThisGroup || isQuick_) {
      // Out of group view, so that only the filter goes and never the photo grouped with it.
      document.IsGroupView(false);
      document.Remove(filter);
    }
  }
  // Placement is written into the resource group, so it must precede the generation that reads
  // that group.
  if (!isQuick_ && base) ToolResources::PlaceOver(group, *base);
  co_await document.GenerateSprite(groupResource);
  if (isQuick_) co_return;
  const auto current = document.CurrentSprite();
  // Both sprites must be selected before MakeGroup below, which takes no arguments and works from
  // the document's state.
  if (base && current) {
    // The document keeps the canvas out of the selection, so a filter over it stays alone.
    document.AddSpriteToSelection(current, false);
    document.AddSpriteToSelection(base, false);
  }
  if (auto filter = std::dynamic_pointer_cast<LutEffectSpriteViewModel>(current)) filter->IsTransformSprite(true);
  if (current) current->Activate();
  document.MakeGroup();
}
}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::LutEffectToolModel) { type.Base<LumivaPro::Editor::ToolModelBase>(); }
