/*
 * Sends the chosen item to the style requests, waits for the resulting file and hands it to the
 * document as the style-transfer layer. The member entry point passes a shared pointer to itself
 * into a static coroutine, so the tool and its requests outlive the wait. Disposal cancels the
 * token that goes to the request and is checked after it, and the document is not changed until
 * that check has passed.
 */
#include "editor/workspace/tools/StyleTransferToolModel.h"

#include "editor/document/GroupResource.h"
#include "editor/document/LoadingScope.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/IStyleTransferExplorer.h"
#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "editor/workspace/ai/AIToolSources.h"
#include "editor/workspace/tools/ToolResources.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

namespace {

constexpr const char* kStyleTransferTitleKey = "windows_style_transfer";

}  // namespace

StyleTransferToolModel::StyleTransferToolModel() : requests_(Network::AIRequestManager::Instance()) {}
StyleTransferToolModel::~StyleTransferToolModel() = default;

void StyleTransferToolModel::ProvideServices() { ProvideRow<StyleTransferToolModel>(ToolKind::StyleTransferToolModel); }

std::string StyleTransferToolModel::LayerTitle() const { return ToolResources::Localized(kStyleTransferTitleKey); }

void StyleTransferToolModel::SetupItemsExplorer(StartContextPtr) {
  ItemExplorerViewModel(ToolResources::Explorer("StyleTransferExplorerViewModel"));
  // The cast gives null for an explorer without this interface, which then simply gets no photo
  // id.
  if (auto explorer = std::dynamic_pointer_cast<Explorers::IStyleTransferExplorer>(ItemExplorerViewModel()))
    explorer->PhotoId(AIToolSources::NewGuidText());
}

void StyleTransferToolModel::Dispose() { disposal_.Cancel(); }

ToolModelBase::Task StyleTransferToolModel::OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel,
                                                                   Group groupResource) {
  return Select(std::static_pointer_cast<StyleTransferToolModel>(shared_from_this()), std::move(spritesModel),
                std::move(groupResource));
}

ToolModelBase::Task StyleTransferToolModel::Select(std::shared_ptr<StyleTransferToolModel> self,
                                                   std::shared_ptr<Editor::SpritesModel> document, Group group) {
  auto& resources = ToolResources::Required(group);
  const auto item = ToolResources::FirstItem(resources);
  if (!document) throw Platform::Runtime::ArgumentNullException("spritesModel");
  const auto token = self->disposal_.Token();
  StyleTransferRequests::File styled;
  {
    // The block destroys the scope object as soon as the file has arrived or the request has
    // thrown, so it does not span the document change below.
    LoadingScope loading;
    auto styling = self->requests_.GetStyleEffect(*item, token);
    styled = co_await styling;
  }
  // A request may finish although the tool was disposed meanwhile. Throwing here keeps its result
  // out of both the item and the document.
  token.ThrowIfCancellationRequested();
  // The item carries the styled file and the title into RestyleOrGenerate, so both are set before
  // that call.
  item->ItemVFile = styled;
  item->LayerItemTitle = ToolResources::Localized(kStyleTransferTitleKey);
  auto applying = ToolResources::RestyleOrGenerate(document, group, item, Editor::ToolType::StyleTransfer);
  co_await applying;
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::StyleTransferToolModel) {
  type.Base<LumivaPro::Editor::ToolModelBase>();
  type.Implements<Platform::Runtime::IDisposable>();
}
