#pragma once

#include <optional>

#include "network/replies/Response.h"
#include "network/records/TemplateItem.h"

namespace LumivaPro::Network {

// The reply that carries one template document.
class TemplateResponse : public Response {
 public:
  std::optional<TemplateItem> response;

  static const Platform::Json::Members<TemplateResponse>& JsonMembers();
};

}  // namespace LumivaPro::Network
