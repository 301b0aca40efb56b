#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "network/ai/AIRequestController.h"
#include "network/requests/RequestPropertyMap.h"

namespace LumivaPro::Editor {

// A controller of the AI tools' requests: signed with "Bearer " and the service's general token,
// under a request id of its own. An empty token refuses the request before anything is sent.
std::shared_ptr<Network::AIRequestController> NewAIToolController(
    Network::GetUrlDelegate url, std::string requestId,
    std::initializer_list<Network::RequestPropertyMap::Entry> properties = {});

}  // namespace LumivaPro::Editor
