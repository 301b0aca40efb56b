#pragma once

#include <optional>
#include <string>

#include "platform/json/Json.h"
#include "platform/runtime/Object.h"

namespace LumivaPro::Network {

// A running experiment and the variant the user is in.
class ExperementItem : public Platform::Runtime::Object {
 public:
  std::optional<std::string> name;
  std::optional<std::string> variant;

  static const Platform::Json::Members<ExperementItem>& JsonMembers();
};

}  // namespace LumivaPro::Network
