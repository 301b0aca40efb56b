/*
 * Asks the backend for one category's packages and turns the reply into a list. Each call builds
 * its own controller, which gets its properties and header before it sends; the body is then read
 * in full before the handler parses it. The shared instance has no fields of its own.
 */
#include "catalogues/shop/ShopDataModelLoader.h"

#include <exception>

#include "network/replies/ReplyReading.h"
#include "network/replies/ResponseArray.h"
#include "network/replies/ResponseHandler.h"
#include "network/requests/LumivaRequestConnection.h"
#include "network/requests/RequestController.h"
#include "platform/net/WebException.h"

namespace Lumiva::AppManager {

using LumivaPro::Network::RequestController;
using LumivaPro::Network::RequestPropertyMap;
using Platform::Threading::Task;

std::shared_ptr<ShopDataModelLoader> ShopDataModelLoader::Instance() {
  static const auto instance = std::make_shared<ShopDataModelLoader>();
  return instance;
}

Task<ShopDataModelLoader::PackageList> ShopDataModelLoader::CurrentTypePackages(std::string typeName) {
  auto controller = std::make_shared<RequestController>(LumivaPro::Network::LumivaRequestConnection::GetShopItemsByCategory);
  controller->RequestProperties(std::make_shared<RequestPropertyMap>(RequestPropertyMap{{"type", typeName}, {"short", "0"}}));
  // In place of the pipeline's own platform word.
  controller->ExtraHeaderProperty({"platform", "apple"});
  auto response = co_await controller->DoRequestAsync();
  if (!response) throw Platform::Net::WebException("The shop catalogue gave no reply.");
  auto body = co_await LumivaPro::Network::ReplyReading::BodyAsync(response);
  LumivaPro::Network::ResponseHandler<LumivaPro::Network::ResponseArray<ShopPackageModel>> handler(*response, body);
  // Rethrown inside the coroutine, so an error in the reply fails the task as a missing response
  // does.
  if (handler.Error()) std::rethrow_exception(handler.Error());
  // ShopManager::GetPackages turns this null into an empty list.
  co_return handler.Result() ? handler.Result()->response() : nullptr;
}

}  // namespace Lumiva::AppManager
