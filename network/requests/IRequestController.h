#pragma once

#include <memory>
#include <optional>

#include "network/requests/RequestPropertyMap.h"
#include "platform/net/HttpResponseMessage.h"
#include "platform/net/Uri.h"
#include "platform/threading/CancellationToken.h"
#include "platform/threading/Task.h"

namespace LumivaPro::Network {

// What the URL builders and the paged lists use of a request controller. The builders read only
// RequestProperties; the paged lists also send the controller and steer it to the next page.
class IRequestController {
 public:
  virtual ~IRequestController() = default;

  // The path and query parameters; null when the caller set none. The builders read it when the
  // URL is built, and one of them (the sticker search) edits it.
  virtual std::shared_ptr<RequestPropertyMap> RequestProperties() const = 0;

  // A ready URL that replaces the built one while it is set.
  virtual std::optional<Platform::Net::Uri> OnGoingUrl() const = 0;
  virtual void OnGoingUrl(std::optional<Platform::Net::Uri> value) = 0;
  // Back to the URL the controller was made with (none for a built one).
  virtual void ResetOnGoingUrl() = 0;

  // One exchange; the reply whatever its status. Transport failures fail the task.
  virtual Platform::Threading::Task<std::shared_ptr<Platform::Net::HttpResponseMessage>> DoRequestAsync(
      Platform::Threading::CancellationToken token) = 0;
};

}  // namespace LumivaPro::Network
