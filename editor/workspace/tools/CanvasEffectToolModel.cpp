/*
 * Turns a chosen face part into a collage by way of the AI requests and puts the result in the
 * document. A fresh choice uploads the photo, asks for the collage, writes the answer into the
 * chosen item and offers it to the explorer's recents; a recent entry skips all that. Both paths
 * then meet at RestyleOrGenerate. The item carries the data between the steps, and the token from
 * disposal_ stops a choice once the tool is disposed of.
 */
#include "editor/workspace/tools/CanvasEffectToolModel.h"

#include "editor/document/GroupResource.h"
#include "editor/document/LoadingScope.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/ICanvasEffectExplorer.h"
#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "editor/workspace/tools/ToolResources.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

namespace {

constexpr const char* kCanvasEffectTitleKey = "windows_canvas_effects";

}  // namespace

CanvasEffectToolModel::CanvasEffectToolModel() : requests_(Network::AIRequestManager::Instance()) {}
CanvasEffectToolModel::~CanvasEffectToolModel() = default;

void CanvasEffectToolModel::ProvideServices() { ProvideRow<CanvasEffectToolModel>(ToolKind::CanvasEffectToolModel); }

std::string CanvasEffectToolModel::LayerTitle() const { return ToolResources::Localized(kCanvasEffectTitleKey); }

void CanvasEffectToolModel::SetupItemsExplorer(StartContextPtr) {
  ItemExplorerViewModel(ToolResources::Explorer("CanvasEffectExplorerViewModel"));
  if (auto explorer = std::dynamic_pointer_cast<Explorers::ICanvasEffectExplorer>(ItemExplorerViewModel()))
    explorer->InitCanvas();
  // Reset here because requests_ lives as long as the tool, not as long as one explorer.
  requests_.Scale(1.0F);
}

void CanvasEffectToolModel::Dispose() { disposal_.Cancel(); }

ToolModelBase::Task CanvasEffectToolModel::OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel,
                                                                  Group groupResource) {
  // The coroutine is static and takes an owning pointer, so the tool lasts until the requests end
  // even if its other owners let go. This needs the tool to be held by a shared_ptr already.
  return Select(std::static_pointer_cast<CanvasEffectToolModel>(shared_from_this()), std::move(spritesModel),
                std::move(groupResource));
}

ToolModelBase::Task CanvasEffectToolModel::Select(std::shared_ptr<CanvasEffectToolModel> self,
                                                  std::shared_ptr<Editor::SpritesModel> document, Group group) {
  auto& resources = ToolResources::Required(group);
  const auto item = ToolResources::FirstItem(resources);
  if (!document) throw Platform::Runtime::ArgumentNullException("spritesModel");
  const auto token = self->disposal_.Token();
  item->LayerItemTitle = ToolResources::Localized(kCanvasEffectTitleKey);

  // A recent entry carries its result already: nothing is sent.
  if (item->AdditionalInfo != "recent") {
    // Checked before anything is sent.
    const auto part = CanvasEffectRequests::MatchTypeOf(item->FontSize);
    CanvasEffectRequests::Collage collage;
    {
      LoadingScope loading;
      auto uploading = self->requests_.UploadAndLandmarks(item->ItemVFile, token);
      // The collage is asked for only once the upload is complete; a failed upload throws here,
      // before that request is made.
      co_await uploading;
      auto asking = self->requests_.FaceCollage(part, token);
      collage = co_await asking;
    }
    // A request may finish just as the tool is disposed of; checking here keeps its result out of
    // the item and the recents.
    token.ThrowIfCancellationRequested();
    item->EffectVfile = collage.first;
    item->Coordinates = std::make_shared<std::vector<std::int32_t>>(collage.second);
    // FontSize changes meaning here: on the way in its integer part named the face part, from now
    // on it is the scale. The part therefore has to be read before this line; with the scale still
    // at 1, the item leaves with 1.
    item->FontSize = self->requests_.Scale();
    if (auto explorer = std::dynamic_pointer_cast<Explorers::ICanvasEffectExplorer>(self->ItemExplorerViewModel()))
      explorer->AddToRecents(collage.first, collage.second, self->requests_.Scale());
  }
  // Covers recent entries as well, which skipped the check above.
  token.ThrowIfCancellationRequested();
  auto applying = ToolResources::RestyleOrGenerate(document, group, item, Editor::ToolType::CanvasEffect);
  co_await applying;
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::CanvasEffectToolModel) {
  type.Base<LumivaPro::Editor::ToolModelBase>();
  type.Implements<Platform::Runtime::IDisposable>();
}
