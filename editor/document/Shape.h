#pragma once

#include <optional>
#include <string>

#include "platform/json/Members.h"

namespace LumivaPro::Editor {

// One shape entry of a collage layout. `PathStr` holds the outlines of one or more cells, separated
// by " E "; the other members are carried for the catalogue.
class Shape {
 public:
  std::optional<std::string> GravityCenter;
  std::optional<std::string> PathStr;
  std::optional<std::string> Placement;
  std::optional<std::string> Scale;

  static const Platform::Json::Members<Shape>& JsonMembers();
};

}  // namespace LumivaPro::Editor
