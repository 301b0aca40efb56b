#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "network/replies/Response.h"

namespace LumivaPro::Network {

// The result of an AI service request.
class AIApplyData : public Platform::Runtime::Object {
 public:
  // The address of the result image.
  std::optional<std::string> url;
  // The face collage's extra numbers, passed on as they came.
  std::vector<std::int32_t> Metadata;

  static const Platform::Json::Members<AIApplyData>& JsonMembers();
};

// The AI service's reply.
class AIData : public Response {
 public:
  std::int32_t code = 0;
  std::shared_ptr<AIApplyData> data;

  static const Platform::Json::Members<AIData>& JsonMembers();
};

}  // namespace LumivaPro::Network
