#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "editor/workspace/collage/CollageResourceBuilderBase.h"
#include "platform/ui/core/Point.h"

namespace LumivaPro::Editor {

// Builds the polygon cells of a layout. "Horizontal" and "Vertical" layouts shift every cell by a
// random amount, alternately one way and the other, and blur every second one; "Broken" layouts
// zoom and centre each of the first nine cells on its own box on the board.
class PathCollageResourceBuilder : public CollageResourceBuilderBase {
 public:
  using Point = Platform::UI::Point;
  // A number in [0, maxExclusive).
  using RandomSource = std::function<int(int maxExclusive)>;

  // Every outline is read before the first cell, so a layout with one bad outline makes none.
  Platform::Threading::Task<> CreateGroupResource(std::shared_ptr<CollageDetail> detail) override;

  // The cells' point lists; an outline that does not read, or holds a number that is not finite,
  // is a format error.
  static std::vector<std::vector<Point>> ReadCells(const CollageDetail& detail);

  // The source of the random shifts; an empty one restores a fresh generator per draw.
  static void Random(RandomSource source);

 private:
  void CalculatePositionAndScale(std::string_view layoutName, int number);

  Point _position{0, 0};
  Point _center{0, 0};
  float _zoom = 0;
  std::vector<std::vector<Point>> _path;
};

}  // namespace LumivaPro::Editor
