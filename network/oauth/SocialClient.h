#pragma once

#include <string>

#include "platform/net/HttpClient.h"
#include "platform/net/Uri.h"

namespace LumivaPro::Network {

// An HTTP client made for exactly one request, carrying the backend's default headers unless it
// talks to a foreign host.
class SocialClient : public Platform::Net::HttpClient {
 public:
  enum class ServerType {
    // The own backend.
    Lumiva = 0,
    // A foreign host that still receives the default headers and takes a prepared form body.
    Other = 1,
    // A foreign host: no default headers.
    Default = 2,
  };

  // `target` is where the request goes: the identifying headers (device id, segments,
  // experiments) are added only when it is the configured backend's origin.
  SocialClient(ServerType type, const Platform::Net::Uri& target);

  // Same scheme, host and port as the configured backend API; false while none is configured.
  static bool IsBackend(const Platform::Net::Uri& uri);

  // Marks the headers that identify the user or the device ("x-api-key", "deviceid", "segments",
  // "experiments") and a controller's "Authorization" as bound to the first address's origin: a
  // redirect to another origin gets none of them.
  static void BindIdentifyingHeaders(Platform::Net::HttpRequestMessage& request);

  // Adds the header unless its value holds a line break or NUL, which is logged (by the header's
  // name only: values may be keys) and dropped, so that one bad value never stops the request.
  static bool TryAddHeader(Platform::Net::HttpHeaders& headers, const std::string& name, std::string value);

 private:
  void SetDefaultHeaders(bool identifying);
};

}  // namespace LumivaPro::Network
