#pragma once

#include <optional>
#include <string>

#include "platform/json/Members.h"
#include "platform/runtime/Object.h"

namespace LumivaPro::Models {

// A hashtag chip of the catalogue: its title and fill colour.
class Hashtag : public Platform::Runtime::Object {
 public:
  std::optional<std::string> title;
  std::optional<std::string> fill_color;

  static const Platform::Json::Members<Hashtag>& JsonMembers();
};

}  // namespace LumivaPro::Models
