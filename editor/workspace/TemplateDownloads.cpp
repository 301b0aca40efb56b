/*
 * Fetches layer files and catalogue items for the template builders, with opposite ways of
 * reporting absence. DownloadAsync returns a file or throws, so its callers need no null check.
 * CatalogueItemAsync returns null when there is no item to give, and its callers must test for
 * that.
 */
#include "editor/workspace/TemplateDownloads.h"

#include "network/requests/IGeneralDownloader.h"
#include "network/requests/LumivaRequestUrlConstructor.h"
#include "network/replies/ReplyReading.h"
#include "network/requests/RequestController.h"
#include "network/requests/RequestPropertyMap.h"
#include "network/replies/ResponseHandler.h"
#include "platform/net/WebException.h"
#include "platform/runtime/Exceptions.h"

namespace LumivaPro::TemplatesResourceParser {

using Platform::Threading::Task;

Task<TemplateDownloads::File> TemplateDownloads::DownloadAsync(Network::TemplateText address, std::string what) {
  // Checked before the downloader is looked up, so a bad address is reported as a template error
  // even when no downloader is registered.
  if (!address || address->empty())
    throw Platform::Runtime::FormatException("The template gives no address for " + what + ".");
  auto downloader = Network::IGeneralDownloader::Shared();
  if (!downloader)
    throw Platform::Runtime::InvalidOperationException("No shared downloader is registered to fetch " + what + ".");
  auto file = co_await downloader->GetObjectAsync(*address, {});
  if (!file) throw Platform::Net::WebException("The download of " + what + " gave no file.");
  co_return file;
}

Task<std::shared_ptr<Network::TextTemplate>> TemplateDownloads::CatalogueItemAsync(Network::TemplateText resourceId,
                                                                                   ReplyStatus status) {
  if (!resourceId || resourceId->empty()) co_return nullptr;
  auto controller =
      std::make_shared<Network::RequestController>(Network::LumivaRequestUrlConstructor::GetStickerOrTextTemplate);
  controller->RequestProperties(
      std::make_shared<Network::RequestPropertyMap>(Network::RequestPropertyMap{{*resourceId, ""}}));
  auto response = co_await controller->DoRequestAsync();
  if (!response) co_return nullptr;
  // With AnyTaken the body of an error reply is still read for an item; the sticker builder asks
  // for it this way.
  if (status == ReplyStatus::SuccessRequired && !response->IsSuccessStatusCode()) co_return nullptr;
  auto body = co_await Network::ReplyReading::BodyAsync(response);
  Network::ResponseHandler<Network::TextTemplateResponse> handler(body);
  if (!handler.Result()) co_return nullptr;
  // A reply can be readable and yet hold no item, so this may be null as well.
  co_return handler.Result()->response;
}

}  // namespace LumivaPro::TemplatesResourceParser
