/*
 * Builds a sticker record in three stages. Parser settles the address, asking the catalogue only
 * when the resource has no address of its own; ItemIsPngOrSvg sets the SVG mark;
 * GetStickerResourceAsync reads the settings, downloads the file and fills the record. The title
 * counter is the only state kept between stickers.
 */
#include "editor/workspace/StickerResourceBuilder.h"

#include "editor/workspace/TemplateDownloads.h"
#include "editor/workspace/TemplateObjectValues.h"
#include "strings/AppResources.h"

namespace Lumiva::TemplatesResourceParser {

using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using LumivaPro::TemplatesResourceParser::TemplateDownloads;
using Platform::Threading::Task;
using Values = LumivaPro::TemplatesResourceParser::TemplateObjectValues;

Task<StickerResourceBuilder::Record> StickerResourceBuilder::Parser(AddedObjects item) {
  // Keeps the builder alive while the coroutine is suspended. This needs an owning shared_ptr;
  // without one shared_from_this throws.
  auto self = std::static_pointer_cast<StickerResourceBuilder>(shared_from_this());
  std::optional<std::string> url;
  if (!item.StickerResource) {
    url = item.ResultSticker;
  } else if (item.StickerResource->ResourceUrl) {
    // A resource_url that is present but empty is still taken, so no catalogue request replaces
    // it.
    url = item.StickerResource->ResourceUrl;
  } else {
    url = co_await GetStickerWithRequest(item.StickerResource->ResourceId);
  }
  // A missing address becomes empty text, which DownloadAsync rejects with a format error.
  co_return co_await self->ItemIsPngOrSvg(url.value_or(std::string()), std::move(item));
}

Task<std::optional<std::string>> StickerResourceBuilder::GetStickerWithRequest(std::optional<std::string> resourceId) {
  auto catalogueItem = co_await TemplateDownloads::CatalogueItemAsync(std::move(resourceId),
                                                                     TemplateDownloads::ReplyStatus::AnyTaken);
  if (!catalogueItem) co_return std::nullopt;
  co_return catalogueItem->url;
}

Task<StickerResourceBuilder::Record> StickerResourceBuilder::ItemIsPngOrSvg(std::string url, AddedObjects item) {
  auto self = std::static_pointer_cast<StickerResourceBuilder>(shared_from_this());
  // The address is copied, not moved, because the test below still reads it. That test is
  // case-sensitive: ".SVG" leaves the mark unset.
  auto record = co_await self->GetStickerResourceAsync(url, std::move(item));
  if (url.find(".svg") != std::string::npos) record->IsSvg = true;
  co_return record;
}

Task<StickerResourceBuilder::Record> StickerResourceBuilder::GetStickerResourceAsync(std::string url,
                                                                                    AddedObjects item) {
  auto self = std::static_pointer_cast<StickerResourceBuilder>(shared_from_this());
  // Reading the settings first makes a missing rect or blend mode fail before anything is
  // downloaded.
  auto settings = Values::PlacedLayerSettings(item);
  if (item.Color && !item.Color->empty()) settings->Item(std::string(ResourceSettings::Color), *item.Color);

  auto file = co_await TemplateDownloads::DownloadAsync(std::move(url), "the sticker");
  auto record = std::make_shared<ResourceContext>();
  record->ItemVFile = std::move(file);
  record->ResourceGroupId = Platform::Security::Guid::NewGuid();
  record->Type = LumivaPro::Editor::ToolKind::StickerToolModel;
  // The counter rises only after the download, so a sticker whose download throws uses up no
  // number. It starts at 0 and is raised before use, giving the first sticker 1.
  record->LayerItemTitle =
      Values::NumberedTitle(LocalizeRes::Resources::AppResources::gen_sticker(), ++self->_layerIndex);
  record->ResourceItemType = LumivaPro::Editor::ResourceItemType::Sticker;
  record->ResourceInitialSettings = std::move(settings);
  co_return record;
}

}  // namespace Lumiva::TemplatesResourceParser
