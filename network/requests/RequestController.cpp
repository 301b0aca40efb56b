/*
 * Builds a request's address from stored callables, which run anew at each call of BaseUri or
 * GetUri and receive the controller itself, so they see its state at that moment. Whether a
 * base-URL callable is present decides both the host and the server type.
 */
#include "network/requests/RequestController.h"

#include "platform/runtime/Exceptions.h"

namespace LumivaPro::Network {

namespace {
std::string NoPath(IRequestController&) { return {}; }
}  // namespace

RequestController::RequestController(GetUrlDelegate urlDelegate, Network::RequestType type)
    : BaseRequestController(type), urlDelegate_(std::move(urlDelegate)) {
  // Tests the member, because the parameter has already been moved from.
  if (!urlDelegate_) throw Platform::Runtime::ArgumentNullException("urlDelegate");
}

// An empty base-URL callable is accepted here and leaves the request aimed at the backend.
RequestController::RequestController(GetBaseUrlDelegate baseUrlDelegate, GetUrlDelegate urlDelegate,
                                     Network::RequestType type)
    : RequestController(std::move(urlDelegate), type) {
  baseUrlDelegate_ = std::move(baseUrlDelegate);
}

// NoPath satisfies the check for a missing callable and yields an empty path.
RequestController::RequestController(Platform::Net::Uri onGoingUrl, Network::RequestType type)
    : RequestController(GetUrlDelegate(NoPath), type) {
  // Takes its copy first, since the next line moves the address away.
  MainOnGoingUrl(onGoingUrl);
  OnGoingUrl(std::move(onGoingUrl));
}

Platform::Net::Uri RequestController::BaseUri() {
  if (baseUrlDelegate_) return baseUrlDelegate_(*this);
  return BaseRequestController::BaseUri();
}

std::string RequestController::GetUri() { return urlDelegate_(*this); }

SocialClient::ServerType RequestController::GetLocation() {
  return baseUrlDelegate_ ? ServerType::Other : ServerType::Lumiva;
}

}  // namespace LumivaPro::Network
