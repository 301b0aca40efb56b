#pragma once

#include <optional>

#include "network/Response.h"
#include "network/TemplateItem.h"

namespace LumivaPro::Network {

// The reply that carries one template document.
class TemplateResponse : public Response {
 public:
  std::optional<TemplateItem> response;

  static const Platform::Json::Members<TemplateResponse>& JsonMembers();
};

}  // namespace LumivaPro::Network
