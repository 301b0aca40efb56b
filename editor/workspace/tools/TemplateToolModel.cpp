/*
 * Replaces the whole document with the layers of a chosen template. The item's id is used to fetch
 * the template, which is parsed into records and given a canvas record in front; only then are the
 * old sprites removed and new ones generated one by one. A failure before the removal leaves the
 * document as it was, and one after it keeps the layers made so far. Failures in either stage are
 * shown to the user, and disposal is checked between the stages so that a closed tool stops
 * quietly.
 */
#include "editor/workspace/tools/TemplateToolModel.h"

#include <exception>
#include <vector>

#include "editor/document/CanvasSize.h"
#include "editor/document/LoadingScope.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/ResourceSettings.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/ITemplateExplorer.h"
#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "editor/workspace/MessageHelper.h"
#include "editor/workspace/TemplateManager.h"
#include "editor/workspace/tools/ToolResources.h"
#include "foundation/LumivaConst.h"
#include "network/records/Template.h"
#include "network/records/TemplateResponse.h"
#include "network/replies/ReplyReading.h"
#include "network/replies/ResponseHandler.h"
#include "network/requests/LumivaRequestUrlConstructor.h"
#include "network/requests/RequestController.h"
#include "network/requests/RequestPropertyMap.h"
#include "platform/runtime/CheckedTruncate.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/security/Guid.h"

namespace LumivaPro::Editor {

namespace {

using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using TemplateRecords = std::vector<std::shared_ptr<ResourceContext>>;

// One side of the template's board in whole pixels: the integer part, at least 1.
std::uint32_t TemplateBoardSide(float side, std::string_view name) {
  // A side of 1080.9 becomes 1080, while 0.5 becomes 0 and is refused below.
  const auto whole = Platform::Runtime::CheckedTruncate<std::uint32_t>(side, Platform::Runtime::TruncatedArgument{name});
  if (whole < 1)
    throw Platform::Runtime::ArgumentOutOfRangeException(std::string(name), "The template's board is less than a pixel.");
  return whole;
}

}  // namespace

std::shared_ptr<ResourceContext> TemplateToolModel::CanvasResource(const Network::TemplateItem& item) {
  // Each test guards the next dereference, and the last one also refuses a null first action.
  const bool hasAction = item.Data && item.Data->TemplateData && !item.Data->TemplateData->Actions.empty() &&
                         item.Data->TemplateData->Actions.front();
  if (!hasAction)
    throw Platform::Runtime::InvalidOperationException("The template has no action to build the picture from.");
  // Only the first action decides the board size; later ones are not consulted.
  const auto& size = item.Data->TemplateData->Actions.front()->DestinationSize;
  if (!size) throw Platform::Runtime::InvalidOperationException("The template's first action gives no board size.");
  const std::uint32_t width = TemplateBoardSide(size->W, "destination_size.w");
  const std::uint32_t height = TemplateBoardSide(size->H, "destination_size.h");
  auto canvas = std::make_shared<ResourceContext>();
  canvas->LayerItemTitle = ToolResources::Localized("win_canvas");
  canvas->ResourceItemType = ResourceItemType::Canvas;
  canvas->Type = ToolKind::CanvasToolModel;
  canvas->ResourceGroupId = Platform::Security::Guid::NewGuid();
  // The file address and the initial size below are built from the same whole-pixel sides, so the
  // two agree.
  canvas->ItemVFile = Lumiva::LumivaConst::GetCanvasFileUri(width, height);
  canvas->ResourceInitialSettings = std::make_shared<ResourceSettings>();
  canvas->ResourceInitialSettings->Item(ResourceSettings::Stretch, std::string("UniformToFill"));
  canvas->ResourceInitialSettings->Item(ResourceSettings::CanvasInitialSize,
                                        CanvasSize(static_cast<float>(width), static_cast<float>(height)));
  return canvas;
}

namespace {

// The template's records with its canvas first; every failure is raised.
Platform::Threading::Task<TemplateRecords> ReadTemplate(std::string id, Platform::Threading::CancellationToken token) {
  auto fetch = TemplateToolModel::GetTempItem(std::move(id), token);
  auto item = co_await fetch;
  // GetTempItem reports a failed request as an empty optional. It becomes an exception here, so
  // the caller has a single failure path.
  if (!item) throw Platform::Runtime::InvalidOperationException("The template could not be fetched.");
  auto manager = std::make_shared<TemplatesResourceParser::TemplateManager>(*item);
  auto parse = manager->GetTemplateData();
  auto parsed = co_await parse;
  // The canvas comes from the fetched item, not from the parsed records, and a template without a
  // usable board size throws here, before the document is touched.
  auto canvas = TemplateToolModel::CanvasResource(*item);
  if (!parsed) throw Platform::Runtime::InvalidOperationException("The template has no action to build the picture from.");
  TemplateRecords records;
  // One extra place for the canvas: four parsed records make a list of five.
  records.reserve(parsed->size() + 1);
  // The list order is the order of generation, so the canvas sprite is made before the layers that
  // follow it.
  records.push_back(std::move(canvas));
  for (auto& record : *parsed) records.push_back(std::move(record));
  co_return records;
}

}  // namespace

TemplateToolModel::TemplateToolModel() = default;
TemplateToolModel::~TemplateToolModel() = default;

void TemplateToolModel::ProvideServices() { ProvideRow<TemplateToolModel>(ToolKind::TemplateToolModel); }

void TemplateToolModel::SetupItemsExplorer(StartContextPtr) {
  ItemExplorerViewModel(ToolResources::Explorer("TemplateExplorerViewModel"));
  if (auto templates = std::dynamic_pointer_cast<Explorers::ITemplateExplorer>(ItemExplorerViewModel()))
    templates->IsTemplateExplorer(true);
}

void TemplateToolModel::Dispose() { disposal_.Cancel(); }

Platform::Threading::Task<std::optional<Network::TemplateItem>> TemplateToolModel::GetTempItem(
    std::string id, Platform::Threading::CancellationToken token) {
  auto controller = std::make_shared<Network::RequestController>(&Network::LumivaRequestUrlConstructor::GetCurrentTemplate);
  // The template id travels as the key of the single property, not as its value.
  controller->RequestProperties(
      std::make_shared<Network::RequestPropertyMap>(Network::RequestPropertyMap{{std::move(id), ""}}));
  auto send = controller->DoRequestAsync(token);
  auto response = co_await send;
  // No response, a reply with an error and a reply without a result all come back as nullopt, so
  // the caller cannot tell them apart.
  if (!response) co_return std::nullopt;
  auto read = Network::ReplyReading::BodyAsync(response);
  auto body = co_await read;
  Network::ResponseHandler<Network::TemplateResponse> handler(*response, body);
  if (handler.Error() || !handler.Result()) co_return std::nullopt;
  co_return handler.Result()->response;
}

ToolModelBase::Task TemplateToolModel::OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel,
                                                              Group groupResource) {
  // The coroutine is a member and uses disposal_ and this across awaits, so it holds its own
  // reference to the tool.
  const auto keepAlive = shared_from_this();
  const auto disposed = disposal_.Token();
  // A tool that is already disposed returns before it checks its arguments.
  if (disposed.IsCancellationRequested()) co_return;
  auto& chosen = ToolResources::Required(groupResource);
  if (chosen.ResourceItems.empty())
    throw Platform::Runtime::ArgumentOutOfRangeException("groupResource", "The chosen group holds no item.");
  const auto item = chosen.ResourceItems.front();
  // An item without a template is ignored silently, unlike an empty group, which throws.
  if (!item || !item->TemplateItem) co_return;
  if (!spritesModel) throw Platform::Runtime::ArgumentNullException("spritesModel");

  // Lives until the coroutine returns, so it covers both the fetch and the generation of the
  // layers.
  LoadingScope loading;
  TemplateRecords records;
  std::exception_ptr failure;
  try {
    auto read = ReadTemplate(item->TemplateItem->Id.value_or(""), disposed);
    // All records are collected before anything is removed, which is what makes a failed read
    // harmless to the open document.
    records = co_await read;
  } catch (...) {
    failure = std::current_exception();
  }
  // Tested before the failure, so an error caused by the cancellation itself is not shown to the
  // user.
  if (disposed.IsCancellationRequested()) co_return;
  if (failure) {
    MessageHelper::ShowError(failure);
    co_return;
  }

  // The first sprite is removed repeatedly until the list is empty, so no index goes stale as the
  // list shrinks.
  const auto sprites = spritesModel->Sprites();
  while (sprites->Size() > 0) spritesModel->Remove((*sprites)[0]);
  try {
    for (auto& record : records) {
      // Each record gets a group of its own and is awaited before the next, which keeps the layers
      // in list order. The record is moved out, so the list cannot be used again afterwards.
      auto group = std::make_shared<GroupResource>();
      group->ResourceItems = {std::move(record)};
      auto made = spritesModel->GenerateSprite(std::move(group));
      co_await made;
      // Disposal between two layers stops the loop; the sprites already generated stay in the
      // document.
      if (disposed.IsCancellationRequested()) break;
    }
  } catch (...) {
    // The picture was cleared already: what was made stays, and the user hears why the rest is missing.
    failure = std::current_exception();
  }
  // A failure caught in the loop is shown even if the tool was disposed meanwhile, because no
  // disposal check stands in between.
  if (failure) MessageHelper::ShowError(failure);
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::TemplateToolModel) {
  type.Base<LumivaPro::Editor::ToolModelBase>();
  type.Implements<Platform::Runtime::IDisposable>();
}
