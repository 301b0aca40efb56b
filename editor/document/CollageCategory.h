#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/document/CollageDetail.h"
#include "platform/json/Members.h"

namespace LumivaPro::Editor {

// One category of the collage catalogue and its layouts.
class CollageCategory {
 public:
  std::optional<std::string> name;
  std::optional<std::string> Category;
  std::optional<std::vector<std::shared_ptr<CollageDetail>>> Details;

  static const Platform::Json::Members<CollageCategory>& JsonMembers();
};

}  // namespace LumivaPro::Editor
