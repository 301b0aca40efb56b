#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/document/CanvasSize.h"
#include "editor/document/Shape.h"
#include "platform/json/Members.h"
#include "platform/runtime/Object.h"

namespace LumivaPro::Editor {

// One collage layout of the catalogue: polygon cells (`Paths`, "x,y x,y …" in unit coordinates of
// the board) or shape cells (`Shapes`, in the collage path language). Members absent from the JSON
// keep their defaults.
class CollageDetail : public Platform::Runtime::Object {
 public:
  using Texts = std::optional<std::vector<std::string>>;

  std::int32_t CellCount = 0;
  Texts Controls;
  std::int32_t Frame = 0;
  float Height = 0;
  std::optional<std::string> LayoutName;
  Texts Paths;
  float Ratio = 0;
  std::int32_t ShapeBorderWidth = 0;
  std::optional<std::vector<Shape>> Shapes;
  // The board size the grid tool applies before building; none keeps the board.
  std::optional<CanvasSize> ItemSize;
  Texts Visibility;
  float Width = 0;

  static const Platform::Json::Members<CollageDetail>& JsonMembers();
};

}  // namespace LumivaPro::Editor
