/*
 * Assembles a request controller from the shared AI base address, the caller's URL delegate and
 * the general credentials. The token is read once, when the controller is created.
 */
#include "editor/workspace/ai/AIToolRequests.h"

#include "foundation/LumivaConst.h"
#include "network/requests/LumivaRequestUrlConstructor.h"

namespace LumivaPro::Editor {

std::shared_ptr<Network::AIRequestController> NewAIToolController(
    Network::GetUrlDelegate url, std::string requestId,
    std::initializer_list<Network::RequestPropertyMap::Entry> properties) {
  auto controller = std::make_shared<Network::AIRequestController>(
      Network::LumivaRequestUrlConstructor::GetAIBaseUrl, std::move(url), Lumiva::LumivaConst::GeneralToken(),
      Lumiva::LumivaConst::GeneralKey, std::move(requestId));
  // With no properties given, the controller still receives an empty map of its own.
  controller->RequestProperties(std::make_shared<Network::RequestPropertyMap>(properties));
  return controller;
}

}  // namespace LumivaPro::Editor
