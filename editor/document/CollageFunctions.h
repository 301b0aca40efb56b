#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/core/Point.h"

namespace Platform::UI {
class Grid;
class PathGeometry;
}

namespace LumivaPro::Editor {

class CollageDetail;

// Collage cell outlines as vector geometry for the views: an outline in unit coordinates of the
// board is scaled by (width, height), moved by (−dx, −dy) and inset by the margin. Each
// geometry is one closed figure.
class CollageFunctions {
 public:
  using Point = Platform::UI::Point;

  // (X × width − dx + margin, Y × height − dy + margin); every point of the geometries passes
  // through it.
  static Point GetPoint(Point point, double width, double height, double margin, double dx, double dy);

  // An outline in the collage path language: blank-separated tokens, the first the opening move
  // (not read), then the start point, then "C2" with six numbers, "L" with two, "E" (the end), or
  // a bare pair. Fewer than three tokens, or a command cut short, is an out-of-range error; a
  // token that is no finite invariant number where one is read, a format error.
  static std::shared_ptr<Platform::UI::PathGeometry> CreatePathGeometry(std::string_view outline, double width,
                                                                        double height, double margin, double dx,
                                                                        double dy);
  // A polygon through the points; none is an out-of-range error.
  static std::shared_ptr<Platform::UI::PathGeometry> CreatePathGeometry(const std::vector<Point>& points,
                                                                        double width, double height, double margin,
                                                                        double dx, double dy);

  // The layout's thumbnail: `size` on its long side at the layout's aspect ratio (square when it
  // has none), a white frame and every cell filled. A cell whose outline does not read is left out
  // and logged, so one bad cell does not lose the whole thumbnail.
  static std::shared_ptr<Platform::UI::Grid> CreateIcon(const CollageDetail& detail, double size);

  // The cell outlines of a shape entry: pieces between " E ", the empty ones dropped.
  static std::vector<std::string_view> ShapePieces(std::string_view pathStr);
  // Whether a shape piece describes a cell: at least five blank-separated tokens.
  static bool IsCellPiece(std::string_view piece);
};

}  // namespace LumivaPro::Editor
