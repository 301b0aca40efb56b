#pragma once

#include <functional>
#include <string>

#include "network/requests/BaseRequestController.h"

namespace LumivaPro::Network {

// The path, or a whole address, of a request; the URL builders are its targets.
using GetUrlDelegate = std::function<std::string(IRequestController&)>;
// The base address of a host other than the backend.
using GetBaseUrlDelegate = std::function<Platform::Net::Uri(IRequestController&)>;

// A request whose address is built on demand by a URL builder, at every send.
class RequestController : public BaseRequestController {
 public:
  // A request to the backend.
  explicit RequestController(GetUrlDelegate urlDelegate, Network::RequestType type = Network::RequestType::Get);
  // A request to another host: no default headers unless RequestServerType is set.
  RequestController(GetBaseUrlDelegate baseUrlDelegate, GetUrlDelegate urlDelegate,
                    Network::RequestType type = Network::RequestType::Get);
  // A request to a ready address, kept for ResetOnGoingUrl.
  explicit RequestController(Platform::Net::Uri onGoingUrl, Network::RequestType type = Network::RequestType::Get);

  const GetUrlDelegate& UrlDelegate() const { return urlDelegate_; }
  const GetBaseUrlDelegate& BaseUrlDelegate() const { return baseUrlDelegate_; }

  using BaseRequestController::BaseUri;
  // The base-URL builder's address when there is one, else as the base class.
  Platform::Net::Uri BaseUri() override;
  std::string GetUri() override;
  // Other with a base-URL builder, else Lumiva.
  ServerType GetLocation() override;

 private:
  GetUrlDelegate urlDelegate_;
  GetBaseUrlDelegate baseUrlDelegate_;
};

}  // namespace LumivaPro::Network
